"""Reading a run's reports: the control record of the input, the outcome list (.cas), Tables L
and M and the cap tables of the results report (.out), the pile heads of the input echo, and
the pile heads of a plate cap's listing (.fel)."""
import re


NUMTOK = re.compile(r'^[-+]?(\d+\.?\d*|\.\d+)([EeDd]?[-+]?\d+)?$|^\*+$')


def tofloat(tok):
    t = tok.replace('D', 'E').replace('d', 'E')
    try:
        return float(t)
    except ValueError:
        m = re.match(r'^([-+]?\d*\.\d*)([-+]\d+)$', t)   # 1.234-100
        if m:
            return float(m.group(1) + 'E' + m.group(2))
        return float('nan')


def numbers(ln):
    """The numbers of a line made only of numbers, else None."""
    toks = ln.split()
    if not toks or not all(NUMTOK.match(t) for t in toks):
        return None
    return [tofloat(t) for t in toks]


def control_record(datpath, n=20):
    """The first n integers of the control record of an input data file (None when it cannot
    be read)."""
    try:
        with open(datpath, errors='replace') as f:
            lines = f.read().splitlines()
        vals = []
        for ln in lines[3:8]:
            vals += ln.replace(',', ' ').split()
            if len(vals) >= n:
                return [int(v) for v in vals[:n]]
    except (OSError, ValueError):
        pass
    return None


def read_control(datpath):
    """(IUNITS, NDIM) from the control record of an input data file ((1, 3) when it cannot
    be read)."""
    return tuple(control_record(datpath, 2) or (1, 3))


def parse_cas(text):
    """The outcome list: [(heading, label, code, text)] in order."""
    out, heading, label = [], '', ''
    for ln in text.splitlines():
        s = ln.strip()
        if not s:
            continue
        if re.match(r'^LOAD (CASE|COMB\.)', s):
            heading = ' '.join(s.split())
            label = ''
            continue
        m = re.match(r'^(\d+)\s+(.*)$', s)
        if m and heading:
            out.append((heading, label, int(m.group(1)), ' '.join(m.group(2).split())))
        elif ln.startswith('      ') and heading:
            label = ' '.join(s.split())
    return out


def collect(lines, i, count):
    """count numbers from the numeric lines after line i; (numbers, next line)."""
    vals = []
    while i < len(lines) and len(vals) < count:
        s = lines[i].strip()
        if s.startswith('*') and 'TABLE' in s:
            break
        n = numbers(lines[i])
        if n is not None:
            vals += n
        i += 1
    return vals, i


# The heading of a table of the cap's soil reaction (cap soil springs) printed after Table L
# and the passive-resistance table: a starred heading naming the cap and its soil or springs.
CAPSOIL_HEAD = re.compile(r'^\*\s+(?!.*PASSIVE)(?!.*TABLE)(?=.*\bCAP\b)(?=.*\b(SOIL|SPRINGS?)\b)'
                          r'.*\*$')


def cap_component(label):
    """The quantity of a column of a cap table from its label: 'FX' .. 'FZ', 'MX' .. 'MZ',
    'POS' (the depth of a resultant), or None. Vertical is X; a 2-D horizontal load is Y, a
    2-D moment is about Z."""
    t = label.upper().split(',')[0]
    if 'POSITION' in t or 'DEPTH' in t:
        return 'POS'
    m = re.search(r'(?<![A-Z])([XYZ])(?![A-Z])', t)
    ax = m.group(1) if m else None
    if 'MOMENT' in t or 'TORQUE' in t:
        return 'M' + (ax or ('X' if 'TORQUE' in t else 'Z'))
    if 'VERT' in t or 'AXIAL' in t:
        return 'FX'
    if any(w in t for w in ('LOAD', 'FORCE', 'SHEAR', 'REACTION', 'HOR', 'RESIST')):
        return 'F' + (ax or 'Y')
    return None


def cap_table(lines, i):
    """The columns of a cap table from line i on: lines of labels, each over a line of values
    in the same columns, up to the next starred line. ({quantity: value}, the factor that turns
    a printed position into the length unit of the moments, next line)."""
    vals, lf, header, blank = {}, 1.0, None, 0
    while i < len(lines):
        ln = lines[i]
        s = ln.strip()
        if s.startswith('*') or 'NUMBER OF' in s or (blank >= 3 and vals):
            break
        blank = blank + 1 if not s else 0
        n = numbers(ln) if s else None
        if s and n is None:
            header = ln
        elif n is not None and header is not None:
            spans = [m.span() for m in re.finditer(r'\S+', ln)]
            for k, (a, b) in enumerate(spans):
                lo = 0 if k == 0 else (spans[k - 1][1] + a) // 2
                hi = len(header) if k == len(spans) - 1 else (b + spans[k + 1][0]) // 2
                label = header[lo:hi]
                q = cap_component(label)
                if q and q not in vals:
                    vals[q] = n[k]
                    if q == 'POS' and re.search(r'\bFT\b', label.upper()):
                        lf = 12.0
            header = None
        i += 1
    return vals, lf, i


def parse_out(text, ndim):
    """Tables L (and the pile-head forces of Table M) of every analysis of a results report:
    {key: dict(load, disp, passive, capsoil, piles {group: forces})}, capsoil the table of the
    cap's soil reaction that follows Table L when the engine prints one ({quantity: value}, with
    capsoil_lf for a position). The key is the case heading
    ('LOAD CASE : 1', 'LOAD COMB. : 2'); the Tables L of a stiffness estimation that come
    before the case's own analysis get ' / TABLE L n' after it. Envelopes are left out."""
    lines = text.splitlines()
    per_heading = []      # [(heading, [tables])]
    cur = None
    nload = 3 if ndim == 2 else 6
    i = 0
    group = None
    while i < len(lines):
        s = lines[i].strip()
        m = re.match(r'^LOAD (CASE|COMB\.)\s*(ENV)?\s*:\s*(\d+)$', s)
        if m:
            if m.group(2):
                per_heading.append((None, []))
            else:
                per_heading.append(('LOAD %s : %s' % (m.group(1), m.group(3)), []))
            cur = None
            i += 1
            continue
        if not per_heading or per_heading[-1][0] is None:
            i += 1
            continue
        if '* TABLE L *' in s:
            cur = dict(load=None, disp=None, passive=None, capsoil=None, piles={})
            per_heading[-1][1].append(cur)
        elif cur is not None and '* TABLE M *' in s:
            cur['table_m'] = True
        elif cur is not None and not cur.get('table_m') and CAPSOIL_HEAD.match(s):
            cur['capsoil'], cur['capsoil_lf'], i = cap_table(lines, i + 1)
            continue
        elif cur is not None and 'EQUIVALENT CONCENTRATED LOAD AT ORIGIN' in s:
            cur['load'], i = collect(lines, i + 1, nload)
            continue
        elif cur is not None and 'DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN' in s:
            cur['disp'], i = collect(lines, i + 1, nload)
            continue
        elif cur is not None and 'PASSIVE RESISTANCE IN PILE CAP' in s:
            # 3-D: the magnitudes along Y and Z and the depth; 2-D: the signed force and
            # the depth. The depth's unit is read from the heading.
            unit = ''
            for ln2 in lines[i + 1:i + 4]:
                m2 = re.search(r'POSITION,\s*(\S+)', ln2)
                if m2:
                    unit = m2.group(1).upper()
            cur['passive'], i = collect(lines, i + 1, 2 if ndim == 2 else 3)
            cur['passive_lf'] = 12.0 if unit == 'FT' else 1.0
            continue
        elif cur is not None and s.startswith('* PILE GROUP *'):
            try:
                group = int(s.split('*')[-1])
            except ValueError:
                group = None
        elif cur is not None and group is not None and \
                s.startswith('THE GLOBAL STRUCTURAL COORDINATE SYSTEM'):
            vals, i = collect(lines, i + 1, 7 if ndim == 2 else 12)
            cur['piles'][group] = vals[3:6] if ndim == 2 else vals[6:12]
            group = None
            continue
        i += 1
    res = {}
    for heading, tables in per_heading:
        if heading is None:
            continue
        for n, t in enumerate(tables, 1):
            key = heading if n == len(tables) else '%s / TABLE L %d' % (heading, n)
            res[key] = t
    return res


def parse_echo(text, ndim):
    """From the input echo: the pile heads (group: (x, y, z, npile)), the factor that turns
    their coordinates into the unit of the moments (12 for ft), and whether the cap's
    resistance is a spring (not printed with the results)."""
    lines = text.splitlines()
    heads, npile, lf = {}, {}, 1.0

    def table(i):
        """The numeric lines after line i, up to the first other line."""
        for ln2 in lines[i + 1:]:
            n = numbers(ln2)
            if n is None:
                return
            yield n

    for i, ln in enumerate(lines):
        s = ln.strip()
        if not s.startswith('GROUP'):
            continue
        if ndim == 3 and 'CorX' in s:
            lf = 12.0 if 'FT' in s.upper() else 1.0
            heads.update((int(n[0]), (n[1], n[2], n[3], 1)) for n in table(i))
        elif ndim == 2 and 'VERT,' in s:
            lf = 12.0 if 'FT' in s.upper() else 1.0
            heads.update((int(n[0]), (n[1], n[2], 0.0, 1)) for n in table(i))
        elif ndim == 2 and 'NO OF PILE' in s:
            for ln2 in lines[i + 1:]:   # the connection is a word: not a numeric line
                t = ln2.split()
                if len(t) < 3 or not t[0].isdigit() or not t[2].isdigit():
                    break
                npile[int(t[0])] = int(t[2])
    if ndim == 2:
        heads = {g: (x, y, z, npile.get(g, 1)) for g, (x, y, z, _) in heads.items()}
    springs = 'USING EQUIVALENT LATERAL SPRING' in text
    return heads, lf, springs


def parse_plate_heads(text):
    """The pile heads of a plate cap's listing: the six displacements of every pile (pile-row
    axes X down, Y, Z, then the rotations) of its last table "PILE HEAD DISPLACEMENTS", in pile
    order ([] when it has none)."""
    lines = text.splitlines()
    at = [i for i, ln in enumerate(lines) if 'PILE HEAD DISPLACEMENTS' in ln]
    heads = []
    if at:
        for ln in lines[at[-1] + 1:]:
            n = numbers(ln)
            if n is None:
                if heads:
                    break
                continue
            if len(n) == 7:
                heads.append(n[1:])
    return heads


ESTIMATION_POINT = re.compile(r'^\s*N:\s*(\d+)\s+FACTOR\s*:\s*(\S+)')


def parse_estimation(text):
    """The points of every stiffness estimation of a results report: {case heading: [dict(n,
    factor, target, target_value, load, disp, k)]}, target the component of a target
    deflection ('' when the point is a level of the load) and target_value its size, load and disp the LOAD and DISP lines (None when not
    printed), k the diagonal of the point's stiffness matrix."""
    out, heading, cur, in_est = {}, None, None, False
    for ln in text.splitlines():
        s = ln.strip()
        m = re.match(r'^LOAD (CASE|COMB\.)\s*(ENV)?\s*:\s*(\d+)$', s)
        if m:
            heading = None if m.group(2) else 'LOAD %s : %s' % (m.group(1), m.group(3))
            cur, in_est = None, False
            continue
        if heading is None:
            continue
        if 'PILE CAP STIFFNESS ESTIMATION' in s:
            in_est, cur = True, None
            continue
        if not in_est:
            continue
        if s.startswith('* TABLE'):
            in_est, cur = False, None
            continue
        p = ESTIMATION_POINT.match(ln)
        if p:
            cur = dict(n=int(p.group(1)), factor=tofloat(p.group(2)), target='', load=None,
                       disp=None, k=[])
            out.setdefault(heading, []).append(cur)
            continue
        if cur is None:
            continue
        if 'TARGET' in s and 'COMPUTED' in s:
            t = re.match(r'^(.*?),?\s*TARGET\s*=\s*(\S+)', s)
            if t:
                cur['target'] = ' '.join(t.group(1).split())
                cur['target_value'] = tofloat(t.group(2))
        elif s.startswith('LOAD ') or s.startswith('DISP '):
            n = numbers(s.split(None, 1)[1])
            cur['load' if s.startswith('LOAD') else 'disp'] = n
        else:
            n = numbers(ln)
            if n and len(n) > 2 and n[0] == int(n[0]) and int(n[0]) == len(cur['k']) + 1 \
                    and len(n) - 1 >= int(n[0]):
                cur['k'].append(n[int(n[0])])
    return out
