#!/usr/bin/env python3
"""The temperatures of a long cylinder cooled by convection, from the series
solution, beside the history nodes of a run (see docs/first-model.md).

    python3 cylinder_series.py MESH_FILE REFERENCE NODE...

A solid cylinder of radius R starting at T0 everywhere is cooled from time 0
through its surface by a fluid at T_inf with the film coefficient h:

    (T - T_inf) / (T0 - T_inf) = sum_n C_n J0(l_n r / R) exp(-l_n^2 a t / R^2)

with a = k / (rho c), the Biot number Bi = h R / k, the roots l_n of
Bi J0(l) = l J1(l) and C_n = 2 J1(l_n) / (l_n (J0(l_n)^2 + J1(l_n)^2)).

Writes REFERENCE in the layout of THDIS.DAT, labelled as the run labels its
records (a record labelled t holds the field after the step before it, at
t - DT): for every step label DT, 2 DT, ..., (NSTEP + 1) DT, the series at
each NODE, whose radius (its x) it takes from MESH_FILE (node cards of 7
fields, scale 1 and offset 0 on card 4.2).  It prints the series at the
output times.  plot_history.py draws REFERENCE dashed beside the run.

The constants below are the tutorial's cylinder and run; change them for
another cylinder.
"""
import math
import sys
from decimal import Decimal, localcontext

RADIUS = 0.05             # m
CONDUCTIVITY = 45.0       # W/(m K)
CAPACITY = 7800.0 * 460.0  # rho c, J/(m3 K)
FILM = 1000.0             # h, W/(m2 K)
START, WATER = 200.0, 20.0  # T0 and T_inf, C
STEP, NSTEP = 2.0, 300    # DT (s) and NSTEP of cards 3.2.1 and 3.1
OUTPUT_TIMES = (60.0, 120.0, 300.0, 600.0)  # card 10.4.1
ROOTS = 50                # terms of the series: enough from the first step on


def bessel_j(order, x):
    """J0 or J1 from the power series sum_m (-1)^m (x/2)^(2m+order) /
    (m! (m+order)!).  Its terms grow to about e^x / x before they fall, and
    their sum is of order 1, so it is summed in decimal arithmetic with that
    many more digits."""
    with localcontext() as context:
        context.prec = 30 + int(0.45 * abs(x))
        half = Decimal(x) / 2
        square = half * half
        term = half if order == 1 else Decimal(1)
        total, m = term, 0
        while True:
            m += 1
            term = -term * square / (m * (m + order))
            total += term
            if m > half and abs(term) < Decimal("1e-25"):
                return float(total)


def roots(biot, count):
    """The first count roots of l J1(l) - Bi J0(l); the n-th lies between
    (n - 1) pi and n pi.  Bisection to 1e-4, then Newton's steps with the
    derivative l J0(l) + Bi J1(l)."""
    def f(l):
        return l * bessel_j(1, l) - biot * bessel_j(0, l)

    found = []
    for n in range(1, count + 1):
        lo, hi = (n - 1) * math.pi + 1e-9, n * math.pi
        f_lo = f(lo)
        while hi - lo > 1e-4:
            mid = 0.5 * (lo + hi)
            f_mid = f(mid)
            if (f_mid < 0.0) == (f_lo < 0.0):
                lo, f_lo = mid, f_mid
            else:
                hi = mid
        l = 0.5 * (lo + hi)
        for _ in range(4):
            l -= f(l) / (l * bessel_j(0, l) + biot * bessel_j(1, l))
        found.append(l)
    return found


class Series:
    """The series of the cylinder above, its roots and coefficients found once."""

    def __init__(self):
        self.diffusivity = CONDUCTIVITY / CAPACITY
        self.biot = FILM * RADIUS / CONDUCTIVITY
        self.terms = []
        for l in roots(self.biot, ROOTS):
            j0, j1 = bessel_j(0, l), bessel_j(1, l)
            self.terms.append((l, 2.0 * j1 / (l * (j0 * j0 + j1 * j1))))
        self.shapes = {}

    def temperature(self, r, t):
        """T(r, t); the start temperature at t = 0, where the series converges slowly."""
        if t <= 0.0:
            return START
        if r not in self.shapes:
            self.shapes[r] = [bessel_j(0, l * r / RADIUS) for l, _ in self.terms]
        fourier = self.diffusivity * t / RADIUS ** 2
        theta = sum(c * shape * math.exp(-l * l * fourier)
                    for (l, c), shape in zip(self.terms, self.shapes[r]))
        return WATER + (START - WATER) * theta


def node_radii(mesh_file, nodes):
    """The x of each node from the node cards of a 2D mesh file (7 fields:
    N ID IDF X Y T CF).  The element cards after them have 7 fields too, so
    the first card of a number is its node card."""
    radii = {}
    with open(mesh_file) as f:
        for line in f:
            fields = line.replace(",", " ").split()
            if len(fields) == 7 and not line.startswith("*"):
                try:
                    number, x = int(fields[0]), float(fields[3])
                except ValueError:
                    continue
                if number in nodes:
                    radii.setdefault(number, x)
    missing = [n for n in nodes if n not in radii]
    if missing:
        sys.exit(f"cylinder_series.py: no node card of node {missing[0]} in {mesh_file}")
    return radii


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    mesh_file, reference = argv[1], argv[2]
    nodes = [int(n) for n in argv[3:]]
    radii = node_radii(mesh_file, nodes)
    series = Series()
    with open(reference, "w") as f:
        for step in range(1, NSTEP + 2):
            label = step * STEP
            f.write(f"   {label:13.6E}\n")
            for n in nodes:
                f.write(f"{n:8d}  {series.temperature(radii[n], label - STEP):11.4E}\n")
    print(f"Bi = {series.biot:.4f}, a = {series.diffusivity:.4E} m2/s, "
          f"l_1 = {series.terms[0][0]:.4f}, C_1 = {series.terms[0][1]:.4f}")
    print("label (s)  field at (s)  " + "  ".join(f"node {n}, r = {radii[n]:g} m" for n in nodes))
    for label in OUTPUT_TIMES:
        values = "  ".join(f"{series.temperature(radii[n], label - STEP):>18.2f}" for n in nodes)
        print(f"{label:9g}  {label - STEP:12g}  {values}")
    print(f"{reference}: the series at every step label for nodes {' '.join(str(n) for n in nodes)}")


if __name__ == "__main__":
    main(sys.argv)
