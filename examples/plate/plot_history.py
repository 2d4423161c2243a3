#!/usr/bin/env python3
"""Draws the node histories of THDIS.DAT as an SVG line chart.

    python3 plot_history.py [THDIS.DAT] [history.svg]

Each listed node becomes one line, temperature over time.  The plate's
hand calculation (a lumped body, see docs/first-model.md) is drawn dashed
for comparison, shifted by one step as the result files are.
"""
import math
import sys


def read_histories(path):
    """{node: [(time, temperature), ...]} from a THDIS.DAT file."""
    histories, time = {}, None
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 1:
                time = float(fields[0])
            elif len(fields) == 2 and time is not None:
                histories.setdefault(int(fields[0]), []).append((time, float(fields[1])))
    return histories


def lumped_plate(t, dt=60.0):
    """The field a block labelled t shows: the lumped plate after t - dt."""
    tau = 2700.0 * 900.0 * 0.02 / 10.0
    return 20.0 + 1000.0 / 10.0 * (1.0 - math.exp(-max(t - dt, 0.0) / tau))


def main(argv):
    source = argv[1] if len(argv) > 1 else "THDIS.DAT"
    target = argv[2] if len(argv) > 2 else "history.svg"
    histories = read_histories(source)
    points = [p for h in histories.values() for p in h]
    t_max = max(t for t, _ in points)
    v_min = min(v for _, v in points)
    v_max = max(v for _, v in points)
    width, height, margin = 640, 400, 60

    def x(t):
        return margin + (width - 2 * margin) * t / t_max

    def y(v):
        return height - margin - (height - 2 * margin) * (v - v_min) / (v_max - v_min)

    colours = ["#c0392b", "#2471a3", "#229954", "#7d3c98"]
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<line x1="{margin}" y1="{height - margin}" x2="{width - margin}" y2="{height - margin}" stroke="black"/>',
           f'<line x1="{margin}" y1="{margin}" x2="{margin}" y2="{height - margin}" stroke="black"/>',
           f'<text x="{width / 2}" y="{height - 20}" text-anchor="middle">time (s), 0 to {t_max:g}</text>',
           f'<text x="15" y="{height / 2}" transform="rotate(-90 15 {height / 2})" text-anchor="middle">'
           f'temperature (C), {v_min:.1f} to {v_max:.1f}</text>']
    for n, (node, history) in enumerate(sorted(histories.items())):
        colour = colours[n % len(colours)]
        path = " ".join(f"{x(t):.1f},{y(v):.1f}" for t, v in history)
        svg.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        svg.append(f'<text x="{margin + 10}" y="{margin + 16 * (n + 1)}" fill="{colour}">node {node}</text>')
    times = sorted({t for t, _ in points})
    path = " ".join(f"{x(t):.1f},{y(lumped_plate(t)):.1f}" for t in times)
    svg.append(f'<polyline points="{path}" fill="none" stroke="black" stroke-dasharray="6 4"/>')
    svg.append(f'<text x="{margin + 10}" y="{margin + 16 * (len(histories) + 1)}">hand calculation</text>')
    svg.append("</svg>")
    with open(target, "w") as f:
        f.write("\n".join(svg) + "\n")
    print(f"{target}: {len(histories)} node histories from {source}")


if __name__ == "__main__":
    main(sys.argv)
