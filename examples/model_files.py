"""A model's project, mesh and model files, read as the input reader reads
them, for the check scripts of the examples (examples/quench/cylinder_series.py,
examples/plate/plot_history.py): they take the run's time step, material,
boundary and output lists from the model itself, so that a change to the
model reaches them.

The rules the reader follows (docs/input-files.md): a line whose first
column is "*" is a comment; a card is one line of at most 132 columns whose
fields are separated by blanks, commas or tabs, each field one number; a list
follows its count card and runs over as many lines as it needs, free-format
(a repeat count r*c stands for r values c); every value is read in single
precision, an integer field truncated toward zero, and the later programs
see a real with the five significant digits of the card deck.  The cards
come in the order of the model file's table; a count of 0 still takes its
empty line, except after cards 3.4, 10.2.1, 10.3.1 and 10.4.1.

read_model(PROJECT_FILE) gives a Model; a file it cannot read raises
ModelError, one line naming the file, the line and the card.  uniform_body()
and history_labels() hold what both check scripts need of a run.
"""
import math
import os
import re
import struct
from pathlib import Path

CARD_COLUMNS = 132

# A real as the free-format read takes it: [sign] digits [. digits]
# [exponent], the exponent a letter E, D or Q with an optional sign and
# digits, or a sign and digits alone ("1.5+3").
REAL = re.compile(r"([+-]?(?:\d+\.?\d*|\.\d+))(?:[EeDdQq]([+-]?\d+)|([+-]\d+))?\Z")
INTEGER = re.compile(r"[+-]?\d+\Z")


class ModelError(Exception):
    """A model file that cannot be read, or a model a check script cannot
    represent: one line that says which and where."""


# ---- Values ------------------------------------------------------------------------------

def single(value):
    """The single-precision value nearest to value."""
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def deck_value(value):
    """A real as the solver sees it: the card's single-precision value with
    the five significant digits of the card deck."""
    return float(f"{value:.4e}")


def card_real(text):
    """The single-precision value of one free-format field; None when the
    field is no number."""
    match = REAL.match(text)
    if not match:
        return None
    exponent = match.group(2) or match.group(3) or "0"
    value = single(float(f"{match.group(1)}e{exponent}"))
    return value if math.isfinite(value) else None


def truncated(value):
    """An integer field: the value truncated toward zero."""
    return int(value)


# ---- Lines and cards ----------------------------------------------------------------------

class UserFile:
    """The lines of a user file that are not comments, each with its line
    number; tabs read as blanks.  Cards, text lines and lists are taken from
    it in order."""

    def __init__(self, path, comments=True, headings=0):
        """`comments` False for a file the programs read as it stands (a
        table file, InitialTemp.dat), whose first `headings` lines are not
        read."""
        self.path = Path(path)
        try:
            text = self.path.read_bytes().decode("latin-1")
        except OSError as error:
            raise ModelError(f"{self.path}: {error.strerror.lower()}") from None
        lines = text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        self.lines = [(number, line.rstrip("\r").replace("\t", " ")) for number, line in enumerate(lines, 1)
                      if number > headings and not (comments and line.startswith("*"))]
        self.next_line = 0

    @property
    def name(self):
        return self.path.name

    def line(self, what):
        """The next line, for `what` (a card group or a description)."""
        if self.next_line >= len(self.lines):
            raise ModelError(f"{self.name} ends before {what}")
        number, text = self.lines[self.next_line]
        self.next_line += 1
        if len(text) > CARD_COLUMNS and text[CARD_COLUMNS:].strip():
            raise ModelError(f"{self.name}, line {number}: {what} runs past column {CARD_COLUMNS}")
        return number, text

    def text(self, what):
        """A text line (a title, a heading): its text is not used."""
        return self.line(what)[1]

    def card(self, group, least, most, presets=()):
        """One card of `least` to `most` fields: its single-precision values,
        fields left out taking their presets."""
        number, text = self.line(f"card {group}")
        columns = text[:CARD_COLUMNS].ljust(CARD_COLUMNS)
        # A field counts where a separator follows it within the 132 columns.
        count = sum(1 for field in re.finditer(r"[^ ,]+", columns) if field.end() < CARD_COLUMNS)
        if not least <= count <= most:
            takes = f"{least}" if least == most else f"{least} to {most}"
            raise ModelError(f"{self.name}, line {number}: card {group} has {count} fields, it takes {takes}")
        if "/" in columns or "*" in columns:
            raise ModelError(f"{self.name}, line {number}: card {group} holds a slash or a repeat count")
        tokens = FreeFormat(self, group, number)
        tokens.take(columns)
        values = tokens.values[:count]
        if len(values) < count:
            raise ModelError(f"{self.name}, line {number}: card {group} has an empty field")
        return values + list(presets[count:most])

    def values(self, group, count, whole_lines=True):
        """A free-format list of `count` values from the next lines; a count
        of 0 or below takes one line, which holds no value.  A value left
        over on the last line is refused, unless `whole_lines` is False (a
        read that drops the rest of its last line)."""
        tokens = FreeFormat(self, group)
        lines = 0
        while len(tokens.values) < count or lines == 0:
            number, text = self.line(f"the list of card {group}")
            tokens.number = number
            tokens.take(text[:CARD_COLUMNS])
            lines += 1
        if whole_lines and len(tokens.values) > max(count, 0):
            raise ModelError(f"{self.name}, line {tokens.number}: the list of card {group} holds "
                             f"{len(tokens.values)} values for {max(count, 0)}")
        return tokens.values[:max(count, 0)]

    def integers(self, group, count):
        return [truncated(v) for v in self.values(group, count)]


class FreeFormat:
    """The values of a free-format read, line by line: blanks and a comma
    separate them, r*c stands for r values c.  An empty value (two commas,
    r*) or a slash would leave the reader's values as they stood, which no
    script can know: they are refused."""

    def __init__(self, source, group, number=0):
        self.source, self.group, self.number = source, group, number
        self.values = []
        self.separator_due = False  # a value was read; one comma after it is its separator

    def refuse(self, what):
        raise ModelError(f"{self.source.name}, line {self.number}: card {self.group} {what}")

    def take(self, text):
        at = 0
        while at < len(text):
            c = text[at]
            if c == " ":
                at += 1
            elif c == ",":
                if not self.separator_due:
                    self.refuse("has an empty value between two commas")
                self.separator_due = False
                at += 1
            elif c == "/":
                self.refuse("has a slash, which ends the read")
            else:
                end = at
                while end < len(text) and text[end] not in " ,/":
                    end += 1
                self.value(text[at:end])
                self.separator_due = True
                at = end

    def value(self, field):
        repeat, star, text = field.partition("*")
        if not star:
            repeat, text = "1", field
        if not repeat.isdigit() or int(repeat) < 1:
            self.refuse(f"has a value {field} that is no number")
        if not text:
            self.refuse(f"has {repeat}*, empty values")
        value = card_real(text)
        if value is None:
            self.refuse(f"has a value {field} that is no number")
        self.values += [value] * int(repeat)


# ---- The project file -------------------------------------------------------------------

def named_file(name, project_dir):
    """Where a file name of the project file lies: a name without a
    backslash in its first 30 columns in the project directory; with one, as
    the programs name files (..\\ the project directory, C:\\ZOLT the data
    folder $ZOLT_HOME, any other name relative to the working directory
    work/)."""
    name = name[:CARD_COLUMNS]
    if "\\" not in name[:30]:
        return project_dir / name.strip()
    name = name.rstrip()
    if name.startswith("..\\"):
        return project_dir / name[3:].replace("\\", "/")
    if name.upper().startswith("C:\\ZOLT\\"):
        home = os.environ.get("ZOLT_HOME")
        if not home:
            raise ModelError(f"{name} lies under ZOLT_HOME, which is not set")
        return Path(home) / name[8:].replace("\\", "/")
    return project_dir / "work" / name.replace("\\", "/")


def project_files(project_file):
    """The mesh and model files a project file names: three pairs of a
    heading line and a name line, comment lines aside."""
    project_file = Path(project_file)
    try:
        lines = project_file.read_bytes().decode("latin-1").split("\n")
    except OSError as error:
        raise ModelError(f"{project_file}: {error.strerror.lower()}") from None
    names = [line.rstrip("\r") for line in lines if not line.startswith("*")][1::2]
    if len(names) < 2:
        raise ModelError(f"{project_file.name} names no model file")
    return named_file(names[0], project_file.parent), named_file(names[1], project_file.parent)


def project_naming(mesh_file):
    """The project file beside a mesh file that names it as its mesh."""
    mesh_file = Path(mesh_file)
    if not mesh_file.is_file():
        raise ModelError(f"{mesh_file}: no such file")
    found = []
    for project in sorted(mesh_file.resolve().parent.glob("*.prj")):
        try:
            mesh, _ = project_files(project)
            if mesh.exists() and os.path.samefile(mesh, mesh_file):
                found.append(project)
        except ModelError:
            continue
    if not found:
        raise ModelError(f"no project file (*.prj) beside {mesh_file} names it as its mesh file")
    models = {project_files(project)[1].resolve() for project in found}
    if len(models) > 1:
        raise ModelError(f"{' and '.join(p.name for p in found)} name {mesh_file.name} with different model files")
    return found[0]


def project_beside(result_file):
    """The one project file in the folder of a result file."""
    folder = Path(result_file).resolve().parent
    projects = sorted(folder.glob("*.prj"))
    if len(projects) != 1:
        some = "no project file" if not projects else f"{len(projects)} project files"
        raise ModelError(f"{some} (*.prj) beside {Path(result_file).name}")
    return projects[0]


# ---- The model ---------------------------------------------------------------------------

class Node:
    def __init__(self, number, id_, idf, place, start, cf):
        self.number, self.id, self.idf, self.place, self.start, self.cf = number, id_, idf, place, start, cf


class Element:
    """An element card: its corners (0 for an unused slot), material and
    IDH; `marks` for a short-form card whose negative IDH holds its nodes."""

    def __init__(self, number, corners, material, idh, marks):
        self.number, self.active = abs(number), number > 0
        self.corners, self.material, self.idh, self.marks = corners, material, idh, marks


class Material:
    def __init__(self, number, name, values):
        self.number, self.name = number, name.strip()
        self.matfn = truncated(values[1])
        self.conductivity, self.specific_heat, self.density = (deck_value(v) for v in values[2:5])
        self.hlat = tuple(deck_value(v) for v in values[5:8])


class Boundary:
    """A surface group (3D: a face of listed elements, card 9.3.2.2-2's
    multipliers) or a boundary node chain (2D: the multipliers on card
    9.3.2.2-1): its type, time functions a and b, multipliers and members."""

    def __init__(self, number, heading, type_, function_a, function_b, multiplier_a, multiplier_b, face, members):
        self.number, self.heading = number, heading.strip()
        self.type, self.function_a, self.function_b = type_, function_a, function_b
        self.multiplier_a, self.multiplier_b = multiplier_a, multiplier_b
        self.face, self.members = face, members

    @property
    def kind(self):
        return "convection" if self.type > 0 else "radiation" if self.type < 0 else "heat flux"


class Model:
    """What the three programs take from a model's files, in the terms of
    their cards."""

    def time_function(self, function, t):
        """Function `function` of card 9.4.1 at time t: linear between rows,
        the end row's value beyond them; function 0 is the time itself,
        held at the end rows' times."""
        rows = self.time_rows
        if not rows:
            return 0.0
        if function == 0:
            return min(max(t, rows[0][0]), rows[-1][0])
        if t <= rows[0][0]:
            return rows[0][function]
        for before, after in zip(rows, rows[1:]):
            if t < after[0]:
                share = (t - before[0]) / (after[0] - before[0])
                return before[function] + share * (after[function] - before[function])
        return rows[-1][function]

    def function_values(self, function, start, end):
        """The lowest and highest value of a time function from start to end:
        at both ends and at every row between them."""
        values = [self.time_function(function, start), self.time_function(function, end)]
        if function > 0:
            values += [row[function] for row in self.time_rows if start <= row[0] <= end]
        return min(values), max(values)

    def run_end(self):
        """The time after the run's last step (it makes NSTEP + 1)."""
        return self.start_time + (self.nstep + 1) * self.dt


def read_model(project_file):
    """The model of a project file, read card by card in the order the
    input reader reads it."""
    mesh_path, model_path = project_files(project_file)
    mesh, cards = UserFile(mesh_path), UserFile(model_path)
    model = Model()
    model.project, model.name, model.mesh_name = Path(project_file), cards.name, mesh.name
    project_dir = Path(project_file).parent

    # The mesh header, and the form of the first node card, which tells the
    # edition: 7 or 10 fields 2D, 8 or 16 fields 3D.
    mesh.text("its first heading line")
    mesh.text("its second heading line")
    header = FreeFormat(mesh, "MESH HEADER")
    while len(header.values) < 4:
        header.number, text = mesh.line("the mesh header")
        if not all(INTEGER.match(field) for field in text.replace(",", " ").split()):
            raise ModelError(f"{mesh.name}, line {header.number}: the mesh header is not four whole numbers")
        header.take(text)
    mesh.text("the node block's first heading line")
    mesh.text("the node block's second heading line")
    first = mesh.lines[mesh.next_line][1] if mesh.next_line < len(mesh.lines) else ""
    fields = len(re.findall(r"[^ ,]+", first[:CARD_COLUMNS]))
    if fields in (7, 10):
        model.edition, short_fields, long_fields = "2d", 7, 10
    elif fields in (8, 16):
        model.edition, short_fields, long_fields = "3d", 8, 16
    else:
        raise ModelError(f"{mesh.name}: a first node card of {fields} fields, neither a 2D nor a 3D one")
    is_2d = model.edition == "2d"

    # Title, card groups 2 and 3.
    model.title = cards.text("the title").strip()
    control = cards.card("2.1", 4, 5, (0, 0, 0, 0, 0))
    model.iplane = truncated(control[0]) if is_2d else None
    run = cards.card("3.1", 2, 8, (0, 0, 1, 1, 0.001, 0, 0, 1.0))
    model.nstep, model.maxiter = truncated(run[0]), truncated(run[2])
    ranges, check_nodes = truncated(run[5]), truncated(run[6])
    model.ischeme = truncated(cards.card("3.2", 1, 2, (0, 1.0))[0])
    step = cards.card("3.2.1", 2, 2)
    model.idt, model.dt = truncated(step[0]), deck_value(step[1])
    model.step_list = []
    if model.idt != 0:
        count = truncated(cards.card("3.2.2-1", 1, 1)[0])
        model.step_list = [deck_value(v) for v in cards.values("3.2.2-1", count)]
    if ranges > 0:
        for _ in range(truncated(cards.card("3.3", 1, 1)[0])):
            cards.card("3.3.1", 2, 2)
    if check_nodes > 0:
        count = truncated(cards.card("3.4", 1, 1)[0])
        if count > 0:
            cards.values("3.4", count)

    # The nodes: in 2D counted by card 4.1 and placed by card 4.2.
    if is_2d:
        node_count = truncated(cards.card("4.1", 1, 1)[0])
        model.scale, model.x_offset = (deck_value(v) for v in cards.card("4.2", 2, 2))
    else:
        node_count = truncated(header.values[0])
        model.scale, model.x_offset = 1.0, 0.0
    long_form = fields == long_fields
    start = initial_temperature(project_dir, model.edition) if long_form else None
    model.nodes = {}
    for _ in range(node_count):
        values = mesh.card("4.3", fields, fields)
        number, id_ = truncated(values[0]), truncated(values[1])
        if long_form:
            idf = truncated(values[3 if is_2d else 4])
            place = [deck_value(v) for v in values[8:10]] if is_2d else [deck_value(v) for v in values[13:16]]
            node_start, cf = start, 1.0
        else:
            idf = truncated(values[2])
            dimensions = 2 if is_2d else 3
            place = [deck_value(v) for v in values[3:3 + dimensions]]
            node_start, cf = deck_value(values[3 + dimensions]), deck_value(values[4 + dimensions])
        if is_2d:
            place = [model.scale * (place[0] + model.x_offset), model.scale * place[1]]
        model.nodes[number] = Node(number, id_, idf, place, node_start, cf)

    # Card group 5: elements and materials, the element cards from the mesh.
    element_count = truncated(cards.card("5.1", 1, 1)[0])
    model.materials, model.elements = {}, {}
    if element_count > 0:
        for _ in range(truncated(cards.card("5.2.1", 1, 1)[0])):
            name = cards.text("a material's heading line")
            values = cards.card("5.2.2.2", 8, 8)
            model.materials[truncated(values[0])] = Material(truncated(values[0]), name, values)
        mesh.text("the element block's first heading line")
        mesh.text("the element block's second heading line")
        slots = 4 if is_2d else 8
        element_fields = (15 if is_2d else 16) if long_form else (7 if is_2d else 11)
        material_field = 10 if long_form else slots + 2
        for _ in range(element_count):
            values = [truncated(v) for v in mesh.card("5.3", element_fields, element_fields)]
            material, idh = values[material_field - 1], values[material_field]
            element = Element(values[0], values[1:1 + slots], material, idh, not long_form and idh < 0)
            model.elements[element.number] = element

    # Card group 9: pipes, boundary, time and temperature functions.
    model.fluid_sets = truncated(cards.card("9.1.1", 1, 1)[0])
    for _ in range(max(model.fluid_sets, 0)):
        cards.text("a fluid set's heading line")
        cards.card("9.1.2.2", 7, 7)
    model.pipes = truncated(cards.card("9.2.1", 1, 2, (0, 0))[0])
    for _ in range(max(model.pipes, 0)):
        cards.text("a pipe's heading line")
        pipe = cards.card("9.2.2.2-1", 4, 5, (0, 0, 0, 0, 1.0))
        cards.values("9.2.2.2-1", truncated(pipe[3]))
    model.boundaries = []
    for number in range(1, truncated(cards.card("9.3.1", 1, 1)[0]) + 1):
        heading = cards.text("a boundary's heading line")
        if is_2d:
            head = cards.card("9.3.2.2-1", 4, 6, (0, 0, 0, 0, 1.0, 1.0))
            face, multipliers, count = None, head[4:6], truncated(head[3])
            members = cards.integers("9.3.2.2-1", count)
        else:
            head = cards.card("9.3.2.2-1", 5, 5)
            face, count = truncated(head[3]), truncated(head[4])
            multipliers = cards.card("9.3.2.2-2", 2, 2)
            members = cards.integers("9.3.2.2-2", count)
        model.boundaries.append(Boundary(number, heading, truncated(head[0]), truncated(head[1]), truncated(head[2]),
                                         deck_value(multipliers[0]), deck_value(multipliers[1]), face, members))
    model.time_rows = function_table(cards, "9.4.1", 1, project_dir / "TimeFunction.dat")
    model.temperature_rows = function_table(cards, "9.5.1", 2, project_dir / "TempFunction.dat")
    model.start_time = model.time_rows[0][0] if model.time_rows else 0.0

    # Card group 10: the history interval and the output lists.
    model.history_interval = truncated(cards.card("10.1", 1, 1)[0])
    lists = []
    for group in ("10.2.1", "10.3.1", "10.4.1"):
        count = truncated(cards.card(group, 1, 1)[0])
        lists.append(cards.values(group, count) if count > 0 else [])
    model.history_elements = [truncated(v) for v in lists[0]]
    model.history_nodes = [truncated(v) for v in lists[1]]
    model.output_times = [deck_value(v) for v in lists[2]]
    return model


def initial_temperature(project_dir, edition):
    """The start temperature of the long node form: InitialTemp.dat of the
    project directory, else of the program folder under $ZOLT_HOME, else 0."""
    places = [project_dir / "InitialTemp.dat"]
    home = os.environ.get("ZOLT_HOME")
    if home:
        places.append(Path(home) / f"ZOLTT{edition[0]}" / "PROGRAM" / "InitialTemp.dat")
    for place in places:
        if place.exists():
            return deck_value(UserFile(place, comments=False).values("InitialTemp.dat", 1, whole_lines=False)[0])
    if not home:
        raise ModelError("the long node cards start at the temperature of InitialTemp.dat, which is not in the "
                         "project directory, and ZOLT_HOME, whose program folder may hold it, is not set")
    return 0.0


def function_table(cards, group, values_per_function, table_file):
    """The rows of card 9.4.1 or 9.5.1: from the model file, or with the
    file switch 1 from the table file after its three heading lines; each
    row starts on a new line."""
    functions, rows, switch = (truncated(v) for v in cards.card(group, 2, 3, (0, 0, 0)))
    if functions <= 0 or rows <= 0:
        return []
    source = UserFile(table_file, comments=False, headings=3) if switch == 1 else cards
    return [[deck_value(v) for v in source.values(group, values_per_function * functions + 1)]
            for _ in range(rows)]


# ---- What the check scripts need of a run -------------------------------------------------

class Body:
    """The elements that take part (active, with a material), their nodes,
    their one material and their one start temperature."""

    def __init__(self, elements, nodes, material, start):
        self.elements, self.nodes, self.material, self.start = elements, nodes, material, start


def constant_value(model, where, what, multiplier, function, span, unit=""):
    """multiplier x time function `function` over `span` (start, end), which
    must not change; ModelError naming the `what` of `where` (a value with
    `unit`) when it does."""
    low, high = (multiplier * v for v in model.function_values(function, *span))
    if low != high:
        raise ModelError(f"the {what} of {where} changes during the run, from {min(low, high):g} "
                         f"to {max(low, high):g}{unit} (time function {function})")
    return low


def uniform_body(model):
    """The body of a model with constant time steps, one material of constant
    properties, one start temperature, and no heat but what its boundary
    brings: no heat generation, no cooling pipe, no held or loaded node.
    Anything else raises ModelError saying what."""
    if model.idt != 0:
        raise ModelError(f"it has a time-step list (card 3.2.1: IDT {model.idt})")
    for element in model.elements.values():
        if element.marks:
            raise ModelError(f"element {element.number} holds its nodes at time function {-element.idh} "
                             f"(card 5.3: IDH {element.idh})")
    elements = [e for e in model.elements.values() if e.active and e.material > 0]
    if not elements:
        raise ModelError("no active element has a material (card 5.3)")
    for element in elements:
        if element.idh > 0:
            raise ModelError(f"element {element.number} generates heat (card 5.3: IDH {element.idh})")
    numbers = sorted({e.material for e in elements})
    if len(numbers) > 1:
        raise ModelError(f"its elements are of {len(numbers)} materials, {', '.join(map(str, numbers))} (card 5.3)")
    material = model.materials.get(numbers[0])
    if material is None:
        raise ModelError(f"material {numbers[0]} has no card 5.2.2.2")
    if material.matfn > 0:
        raise ModelError(f"material {material.number} has temperature-dependent properties "
                         f"(card 5.2.2.2: MATFN {material.matfn})")
    if material.conductivity <= 0.0 or material.specific_heat * material.density <= 0.0:
        raise ModelError(f"material {material.number} has no conductivity or no heat capacity (card 5.2.2.2)")
    if model.pipes > 0:
        raise ModelError(f"it has {model.pipes} cooling pipe{'s' if model.pipes > 1 else ''} (card 9.2.1)")
    nodes = sorted({n for e in elements for n in e.corners if n > 0})
    for number in nodes:
        node = model.nodes.get(number)
        if node is None:
            raise ModelError(f"its elements name node {number}, which has no node card (card 4.3)")
        if node.idf > 0:
            what = "is held at" if node.id == 1 else "receives a heat flow of"
            raise ModelError(f"node {number} {what} time function {node.idf} (card 4.3: ID {node.id}, IDF {node.idf})")
    starts = {model.nodes[n].start for n in nodes}
    if len(starts) > 1:
        low = min(nodes, key=lambda n: model.nodes[n].start)
        high = max(nodes, key=lambda n: model.nodes[n].start)
        raise ModelError(f"its nodes start at different temperatures, node {low} at {model.nodes[low].start:g} C "
                         f"and node {high} at {model.nodes[high].start:g} C (card 4.3)")
    return Body(elements, nodes, material, starts.pop())


def history_labels(model):
    """The labels of the records THDIS.DAT gets: the time at the start of
    every NHSTEP-th pass (card 10.1), a step holding one pass or more, over
    the run's NSTEP + 1 steps of DT from the first row's time of card 9.4.1.
    Each record holds the field of the step before its label."""
    if model.idt != 0:
        raise ModelError(f"it has a time-step list (card 3.2.1: IDT {model.idt})")
    interval = model.history_interval
    if interval > 1 and model.maxiter > 1:
        raise ModelError(f"its histories are written every {interval} passes (card 10.1) of steps that may take "
                         f"several (card 3.1: MAXITER {model.maxiter}), so their times are not known beforehand")
    labels, now = [], model.start_time
    for step in range(1, model.nstep + 2):
        now += model.dt
        if step % interval == 0:
            labels.append(now)
    return labels


def same_time(a, b):
    """Two labels as the result files print them (seven digits) are the same time."""
    return abs(a - b) <= 1e-6 * max(abs(a), abs(b), 1e-30)
