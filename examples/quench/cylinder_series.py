#!/usr/bin/env python3
"""The temperatures of a long cylinder cooled by convection, from the series
solution, beside the history nodes of a run (see docs/first-model.md).

    python3 cylinder_series.py MESH_FILE REFERENCE NODE...

A solid cylinder of radius R starting at T0 everywhere is cooled from time 0
through its surface by a fluid at T_inf with the film coefficient h:

    (T - T_inf) / (T0 - T_inf) = sum_n C_n J0(l_n r / R) exp(-l_n^2 a t / R^2)

with a = k / (rho c), the Biot number Bi = h R / k, the roots l_n of
Bi J0(l) = l J1(l) and C_n = 2 J1(l_n) / (l_n (J0(l_n)^2 + J1(l_n)^2)).

The cylinder and the run are those of the model: the project file beside
MESH_FILE that names it gives the model file, from which the series takes
the time step and the step count (cards 3.2.1, 3.1), the material (5.2.2.2),
the chain's film coefficient and fluid temperature (9.3.2.2-1 with the time
functions of 9.4.1, whose first row is the start of the run), the start
temperature (the node cards, or InitialTemp.dat for the long form), the
history interval (10.1) and the output times (10.4.1); R and the radius of
each NODE are the nodes' x after card 4.2's scale and offset.  A model that
is not such a cylinder is refused with one line saying why: a plane
section, a time-step list, several materials or temperature-dependent
ones, heat generation, a pipe, a held or loaded node, different start
temperatures, a section that is not the rectangle from the axis to R, no
convection chain or more than one, one that misses part of the outer
surface or changes with time, a radiation or heat-flux chain.

Writes REFERENCE in the layout of THDIS.DAT, under the labels of the run's
own records (a record labelled t holds the field after the step before it,
at t - DT; its first line, a comment, gives DT), and prints the series at
the output times.  plot_history.py draws REFERENCE dashed beside the run.
"""
import math
import sys
from decimal import Decimal, localcontext
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import model_files  # noqa: E402  (examples/model_files.py)
from model_files import ModelError, constant_value  # noqa: E402

ROOTS = 50  # terms of the series: enough from the first step on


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


# ---- The cylinder of the model ------------------------------------------------------------

class Cylinder:
    """What the series needs of the model: the radius, the material, the
    water and the start, each as the solver takes it."""

    def __init__(self, model):
        if model.edition != "2d":
            raise ModelError("it is a 3D model; the series is that of an axisymmetric 2D section")
        if model.iplane != 0:
            raise ModelError(f"it is a plane section (card 2.1: IPLANE {model.iplane}), not an axisymmetric one")
        body = model_files.uniform_body(model)
        self.radius = section_radius(model, body)
        self.conductivity = body.material.conductivity
        self.capacity = body.material.density * body.material.specific_heat
        self.start = body.start
        self.film, self.water = water_chain(model, self.radius, body)
        self.radii = {n: model.nodes[n].place[0] for n in body.nodes}


def section_radius(model, body):
    """R: the section must be the rectangle from the axis to R between two
    heights, filled by its elements (a slice of a long cylinder whose top
    and bottom carry no chain)."""
    xs = [model.nodes[n].place[0] for n in body.nodes]
    ys = [model.nodes[n].place[1] for n in body.nodes]
    radius, height = max(xs), max(ys) - min(ys)
    if min(xs) > 1e-6 * radius:
        raise ModelError(f"its section starts at r = {min(xs):g} m, not on the axis: a tube, not a solid cylinder")
    area = 0.0
    for element in body.elements:
        corners = [model.nodes[n].place for n in element.corners if n > 0]
        area += abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(corners, corners[1:] + corners[:1]))) / 2.0
    if abs(area - radius * height) > 1e-5 * radius * height:
        raise ModelError(f"its elements do not fill the rectangle r = 0 to {radius:g} m, "
                         f"y = {min(ys):g} to {max(ys):g} m (they cover {area:.6g} m2 of its {radius * height:.6g})")
    return radius


def water_chain(model, radius, body):
    """h and T_inf of the one convection chain, which must run along the
    whole outer surface r = R and keep its values through the run."""
    acting = [chain for chain in model.boundaries if len(chain.members) >= 2]
    for chain in acting:
        if chain.type <= 0:
            raise ModelError(f"chain {chain.number} ({chain.heading}) is a {chain.kind} chain (card 9.3.2.2-1)")
    if len(acting) != 1:
        raise ModelError("it has no boundary node chain (card 9.3.1)" if not acting else
                         f"it has {len(acting)} convection chains (card 9.3.1); the series takes one")
    chain = acting[0]
    where = f"chain {chain.number} ({chain.heading})"
    span = (model.start_time, model.run_end())
    film = constant_value(model, where, "film coefficient", chain.multiplier_a, chain.function_a, span)
    water = constant_value(model, where, "fluid temperature", chain.multiplier_b, chain.function_b, span, " C")
    if film <= 0.0:
        raise ModelError(f"the film coefficient of {where} is {film:g}, it cools nothing")
    places = {n: model.nodes[n].place for n in chain.members}
    for node in chain.members:
        if abs(places[node][0] - radius) > 1e-6 * radius:
            raise ModelError(f"{where} leaves the outer surface r = {radius:g} m at node {node} "
                             f"(r = {places[node][0]:g} m)")
    # Each segment once, and together the whole height.
    pairs = [tuple(sorted(pair)) for pair in zip(chain.members, chain.members[1:]) if pair[0] != pair[1]]
    covered = sum(abs(places[a][1] - places[b][1]) for a, b in set(pairs))
    ys = [model.nodes[n].place[1] for n in body.nodes]
    if len(set(pairs)) != len(pairs) or abs(covered - (max(ys) - min(ys))) > 1e-5 * (max(ys) - min(ys)):
        raise ModelError(f"{where} does not run once along the whole outer surface, y = {min(ys):g} "
                         f"to {max(ys):g} m")
    return film, water


# ---- The series -------------------------------------------------------------------------

class Series:
    """The series of a cylinder, its roots and coefficients found once."""

    def __init__(self, cylinder):
        self.cylinder = cylinder
        self.diffusivity = cylinder.conductivity / cylinder.capacity
        self.biot = cylinder.film * cylinder.radius / cylinder.conductivity
        self.terms = []
        for l in roots(self.biot, ROOTS):
            j0, j1 = bessel_j(0, l), bessel_j(1, l)
            self.terms.append((l, 2.0 * j1 / (l * (j0 * j0 + j1 * j1))))
        self.shapes = {}

    def temperature(self, r, t):
        """T(r, t), t from the plunge; the start temperature at t = 0, where
        the series converges slowly."""
        c = self.cylinder
        if t <= 0.0:
            return c.start
        if r not in self.shapes:
            self.shapes[r] = [bessel_j(0, l * r / c.radius) for l, _ in self.terms]
        fourier = self.diffusivity * t / c.radius ** 2
        theta = sum(coefficient * shape * math.exp(-l * l * fourier)
                    for (l, coefficient), shape in zip(self.terms, self.shapes[r]))
        return c.water + (c.start - c.water) * theta


def output_labels(model):
    """Each output time of card 10.4.1 (ascending) with the label of the
    step that meets it, within 0.01 % as the solver meets it."""
    met, now, times = [], model.start_time, sorted(model.output_times)
    for _ in range(model.nstep + 1):
        now += model.dt
        while times and times[0] * 0.9999 <= now:
            if now <= times[0] * 1.0001:
                met.append((times[0], now))
            times.pop(0)
    return met


def main(argv):
    if len(argv) < 4 or not all(n.isdigit() for n in argv[3:]):
        sys.exit(__doc__)
    mesh_file, reference = argv[1], argv[2]
    nodes = [int(n) for n in argv[3:]]
    try:
        project = model_files.project_naming(mesh_file)
        model = model_files.read_model(project)
    except ModelError as error:
        sys.exit(f"cylinder_series.py: {error}")
    try:
        cylinder = Cylinder(model)
        labels = model_files.history_labels(model)
    except ModelError as error:
        sys.exit(f"cylinder_series.py: the series does not cover {model.name}: {error}")
    missing = [n for n in nodes if n not in cylinder.radii]
    if missing:
        sys.exit(f"cylinder_series.py: node {missing[0]} is no node of the section of {model.mesh_name}")

    series = Series(cylinder)
    dt, start = model.dt, model.start_time
    with open(reference, "w") as f:
        f.write(f"* cylinder_series.py, {model.name}: time step {dt:.6E} s; a record labelled t holds "
                f"the series at t - {dt:.6E} s\n")
        for label in labels:
            f.write(f"   {label:13.6E}\n")
            for n in nodes:
                f.write(f"{n:8d}  {series.temperature(cylinder.radii[n], label - dt - start):11.4E}\n")
    print(f"{model.name} ({project.name}): R = {cylinder.radius:g} m, k = {cylinder.conductivity:g} W/(m K), "
          f"rho c = {cylinder.capacity:.5G} J/(m3 K), h = {cylinder.film:g} W/(m2 K), fluid at {cylinder.water:g} C, "
          f"start at {cylinder.start:g} C; {model.nstep} steps of {dt:g} s from {start:g} s")
    print(f"Bi = {series.biot:.4f}, a = {series.diffusivity:.4E} m2/s, "
          f"l_1 = {series.terms[0][0]:.4f}, C_1 = {series.terms[0][1]:.4f}")
    print("label (s)  field at (s)  " + "  ".join(f"node {n}, r = {cylinder.radii[n]:g} m" for n in nodes))
    for time, label in output_labels(model):
        values = "  ".join(f"{series.temperature(cylinder.radii[n], label - dt - start):>18.2f}" for n in nodes)
        print(f"{time:9g}  {label - dt:12g}  {values}")
    every = "step" if model.history_interval == 1 else f"{model.history_interval} steps"
    print(f"{reference}: the series for nodes {' '.join(map(str, nodes))} under the labels of the run's records, "
          f"one every {every}")


if __name__ == "__main__":
    main(sys.argv)
