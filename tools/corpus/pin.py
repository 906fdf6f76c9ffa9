"""The pinned corpus of CI (corpus.py pin): the small models of the pinned set run through a
host, their answers written as lines of text and compared, number by number, with a golden
file.

The lines of a run: one a file (its exit status and units), one an analysis (its outcome,
the named end of its last failed attempt, the cap displacements of Table L, its balance, its
cost: the attempts and the Newton iterations its run log lists, and the pile tolerance it
advises when its run log's last lines advise one), one a point of a
stiffness estimation (its factor, its target deflection, the load and the displacements it
reached and the diagonal of its stiffness matrix) and one a pile head of a plate cap (its
six displacements).

How numbers are compared (as numdiff compares tables of numbers): a vector of an analysis
(Table L, a point's load, displacements or stiffness, a plate pile's head) is split into its
translations and its rotations (forces and moments; stiffnesses along and about the axes),
and each kind has its scale, the largest size of it in the golden line and the run's, at
least the other kind's scale through a lever of LEVER (so a cap that only turns still has a
scale for its translations). A component has moved when it changed by more than REL_TOL of
its kind's scale and by more than one unit of its last printed digit (the reports print
PRINTED significant digits); a component below FLOOR of its kind's scale in both is
round-off and never moves. Outcomes, named ends and exit statuses are compared as words.
The cost has moved when the attempts or the iterations changed: shown, and failing only when
either grew past COST_FACTOR times the golden count plus COST_SLACK.

A completed analysis must balance its load: its residual force and moment over the forces
and moments that flow through the cap (the load's, the pile heads' and the cap soil's:
equilibrium.band_measure) within BAND, or the stage fails whatever the golden file says, and
such a run is never written to it.

Rewriting the golden file (--update) asks why: every analysis that moved needs its line in
the changes file (CHANGES, beside the golden file), under a heading '== N: why'. --because
WHY writes that block from what moved; without it, a block written by hand after the one
the golden file names must list exactly the analyses that moved (file | analysis). The
golden file's first lines name the block it was written with and a digest of its own lines:
the stage refuses a golden file whose block is not in the changes file or whose lines were
edited by hand. With no golden file at all, --update writes the first one (block 0)."""
import hashlib
import math
import os
import re
import shutil
import tempfile
import time

from .compare import EQ_LIMIT
from .equilibrium import band_measure
from .generate import generate
from .reports import parse_estimation
from .runner import run_all

REL_TOL = 1.0e-7      # a move: more than this share of the kind's scale ...
PRINTED = 6           # ... and more than one unit of the last of the digits the reports print
FLOOR = 1.0e-9        # below this share of the kind's scale a value is round-off
LEVER = {False: 120.0, True: 3.0}   # in, m: a rotation's lever, a moment's arm
COST_FACTOR = 2.0     # the cost fails past this factor of the golden count ...
COST_SLACK = 3        # ... plus this many attempts or iterations
BAND = EQ_LIMIT       # the equilibrium band of a completed analysis (the corpus's TOLCAP)

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                      'tests', 'golden', 'pinned_corpus.txt')
CHANGES_NAME = 'pinned_changes.txt'

FAILS = re.compile(r'- ATTEMPT FAILS: (.*\S)')
ATTEMPT = re.compile(r'- ATTEMPT (CONVERGES|FAILS)')
ITERATION = re.compile(r'^\s*ITERATION\s+\d+')
HEADING = re.compile(r'^\s*(LOAD (?:CASE|COMB\.)\s*:\s*\d+)\s*$')
# The run log's last lines: the pile tolerance an analysis advises
ADVICE = re.compile(r'^\s*LOAD (CASE|COMB\.)\s+(\d+): TOLPILE .* GIVE\s+(\S+\s+\S+) OR LESS')

# The vectors: ({length: the names of the components}, the power of the lever that turns a
# size of the first kind (translations, forces) into one of the second (rotations, moments;
# the names R.., M.., and the stiffnesses about the axes)).
VECTORS = {
    'L': ({3: ['X', 'Y', 'RZ'], 6: ['X', 'Y', 'Z', 'RX', 'RY', 'RZ']}, -1),
    'D': ({3: ['X', 'Y', 'RZ'], 6: ['X', 'Y', 'Z', 'RX', 'RY', 'RZ']}, -1),
    'F': ({3: ['FX', 'FY', 'MZ'], 6: ['FX', 'FY', 'FZ', 'MX', 'MY', 'MZ']}, 1),
    'K': ({3: ['K11', 'K22', 'K33'], 6: ['K11', 'K22', 'K33', 'K44', 'K55', 'K66']}, 2),
    'T': ({1: ['TARGET']}, 0),
}


def num(v):
    return 'nan' if v is None or v != v else '%.10g' % v


def nums(vs):
    return ' '.join(num(v) for v in vs) if vs else '-'


# ---- The lines of a run -----------------------------------------------------------------------

def log_facts(log):
    """{analysis heading: [words of the last failed attempt or None, attempts, iterations,
    and the pile tolerance it advises when it does]} from a run log."""
    facts, cur, advice = {}, None, {}
    for ln in log.splitlines():
        v = ADVICE.match(ln)
        if v:
            advice['LOAD %s : %s' % (v.group(1), v.group(2))] = v.group(3)
            continue
        h = HEADING.match(ln)
        if h:
            cur = facts.setdefault(' '.join(h.group(1).split()), [None, 0, 0])
            continue
        if cur is None:
            continue
        m = FAILS.search(ln)
        if m:
            cur[0] = ' '.join(m.group(1).split())
        if ATTEMPT.search(ln):
            cur[1] += 1
        elif ITERATION.match(ln):
            cur[2] += 1
    for head, give in advice.items():
        facts.setdefault(head, [None, 0, 0]).append(give)
    return facts


def plate_cost(flg):
    """(steps, iterations) of a plate cap's iteration listing (.flg), or None."""
    if not flg:
        return None
    return (len(re.findall(r'^STEP\s', flg, re.M)), len(re.findall(r'^ITER\s*=', flg, re.M)))


def lines_of(res, log, out='', flg=''):
    """The lines of one run: res the runner's result record, log the run log, out the
    results report, flg a plate cap's iteration listing (its last analysis's steps and
    iterations are that analysis's cost)."""
    stem = res['file']
    lines = ['%s: exit %s%s | %s %d-D' % (stem, res['exit'], ' (timeout)' if res['timeout'] else '',
                                         'SI' if res.get('si') else 'US', res.get('ndim', 3))]
    facts = log_facts(log)
    pc = plate_cost(flg)
    if pc and res['analyses']:
        last = max((k.split(' / ')[0] for k in res['analyses']), key=lambda h: (
            h.startswith('LOAD COMB'), int(h.split(':')[1])))
        facts.setdefault(last, [None, 0, 0])[1:] = list(pc)
    for key in sorted(res['analyses']):
        a = res['analyses'][key]
        head = key.split(' / ')[0]
        end, att, its = facts.get(head, [None, 0, 0])[:3]
        give = facts.get(head, [])[3:]
        if ' / PLATE PILE ' in key:
            lines.append('%s | %s | %s %s | D: %s' % (stem, key, a['outcome'], a['text'],
                                                      nums(a.get('disp'))))
            continue
        fields = [stem, key, '%s %s' % (a['outcome'], a['text']),
                  'last failed attempt: %s' % (end or '-'), 'L: %s' % nums(a.get('disp'))]
        if ' / ' not in key:
            e = a.get('eq')
            if a['outcome'] == 1 and isinstance(e, list):
                m = band_measure(e)
                if m <= BAND:
                    fields.append('balance ok')
                elif res.get('moving') and not any(a.get('load') or []):
                    # no load in moving soil: the forces the engine balances against (those
                    # of the soil's movement on the piles held at rest) are not in the tables
                    fields.append('balance n/a (no load, moving soil)')
                else:
                    fields.append('balance %.2g' % m)
            else:
                fields.append('balance n/a')
            fields.append('cost: %d attempts, %d iterations' % (att, its))
            if give:
                fields.append('TOLPILE advised: %s' % give[0])
        lines.append(' | '.join(fields))
    for head, points in sorted(parse_estimation(out).items()):
        for p in points:
            f = [stem, '%s / POINT %d' % (head, p['n']), 'FACTOR %s' % num(p['factor'])]
            if p['target']:
                f += ['TARGET %s' % p['target'], 'T: %s' % num(p.get('target_value'))]
            f += ['F: %s' % nums(p['load']), 'L: %s' % nums(p['disp']), 'K: %s' % nums(p['k'])]
            lines.append(' | '.join(f))
    return lines


def run_pinned(host, jobs, timeout, keep=None):
    """Generates the pinned set, runs it; (lines, seconds, folder of the runs)."""
    work = keep or tempfile.mkdtemp(prefix='pinned.')
    corpus = os.path.join(work, 'corpus')
    stems = generate(corpus, families_set='pinned')
    jobs_ = [('pin', host, os.path.join(corpus, s + '.dat'), os.path.join(work, 'runs', s), timeout)
             for s in stems]
    t0 = time.time()
    results = run_all(jobs_, jobs)
    took = time.time() - t0
    lines = []
    for res in sorted(results, key=lambda r: r['file']):
        texts = []
        for ext in ('.log', '.out', '.flg'):
            try:
                with open(os.path.join(work, 'runs', res['file'], res['file'] + ext),
                          errors='replace') as f:
                    texts.append(f.read())
            except OSError:
                texts.append('')
        lines += lines_of(res, *texts)
    with open(os.path.join(work, 'pinned_run.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return lines, took, work


# ---- Reading lines back and comparing them ---------------------------------------------------

def parse_lines(lines):
    """({file: (exit words, units)}, {(file, analysis): record}) of golden or run lines; a record
    holds its words ('words', in order), its vectors ({'L': [...], ...}), its balance and its
    cost ((attempts, iterations) or None)."""
    files, recs = {}, {}
    for ln in lines:
        if not ln.strip() or ln.startswith('#'):
            continue
        parts = ln.split(' | ')
        m = re.match(r'^(\S+): (exit .*)$', parts[0])
        if m:
            units = parts[1] if len(parts) > 1 else 'US 3-D'
            files[m.group(1)] = (m.group(2), units)
            continue
        if len(parts) < 3:
            raise ValueError('not a line of the pinned corpus: %r' % ln)
        rec = dict(words=[], vec={}, balance=None, cost=None, line=ln)
        for f in parts[2:]:
            v = re.match(r'^([A-Z]): (.*)$', f)
            if v and v.group(1) in VECTORS:
                rec['vec'][v.group(1)] = None if v.group(2) == '-' else [
                    float(x) for x in v.group(2).split()]
            elif f.startswith('balance '):
                rec['balance'] = f[len('balance '):]
            elif f.startswith('cost: '):
                c = re.match(r'cost: (\d+) attempts, (\d+) iterations', f)
                rec['cost'] = (int(c.group(1)), int(c.group(2))) if c else None
            else:
                rec['words'].append(f)
        recs[(parts[0], parts[1])] = rec
    return files, recs


def printed_unit(v):
    """One unit of the last printed digit of v."""
    return 10.0 ** (math.floor(math.log10(abs(v))) - (PRINTED - 1)) if v else 0.0


def compare_vector(kind, old, new, si):
    """The components of a vector that moved and those that changed within the tolerance:
    ([(component, old, new, change over the kind's scale)], round-off changes)."""
    table, power = VECTORS[kind]
    n = len(old)
    names = table.get(n)
    if names is None or len(new) != n:
        return [(kind, old, new, float('inf'))], 0
    second = [i for i, c in enumerate(names) if c[0] in 'RM' or c in ('K44', 'K55', 'K66')
              or (n == 3 and c == 'K33')]
    first = [i for i in range(n) if i not in second]
    lever = LEVER[si] ** power
    s1 = max([abs(v) for i in first for v in (old[i], new[i]) if v == v] + [0.0])
    s2 = max([abs(v) for i in second for v in (old[i], new[i]) if v == v] + [0.0])
    s1 = max(s1, s2 / lever if second else 0.0)
    s2 = max(s2, s1 * lever)
    moved, small = [], 0
    for i in range(n):
        a, b = old[i], new[i]
        if a == b or (a != a and b != b):
            continue
        scale = s2 if i in second else s1
        if a != a or b != b:
            moved.append((names[i], a, b, float('inf')))
            continue
        if max(abs(a), abs(b)) <= FLOOR * scale:
            small += 1
            continue
        d = abs(b - a)
        rel = d / scale if scale > 0 else float('inf')
        if rel > REL_TOL and d > max(printed_unit(a), printed_unit(b)) * (1 + 1e-9):
            moved.append((names[i], a, b, rel))
        else:
            small += 1
    return moved, small


def cost_past(old, new):
    return any(b > COST_FACTOR * a + COST_SLACK for a, b in zip(old, new))


def compare(golden, run):
    """Compares run lines with golden lines: dict(moved [(file, analysis, what)], roundoff
    [keys], cost [(file, analysis, old, new, past)], band [(file, analysis, figure)],
    same int)."""
    gf, gr = parse_lines(golden)
    rf, rr = parse_lines(run)
    moved, roundoff, cost, band = [], [], [], []
    for stem in sorted(set(gf) | set(rf)):
        if gf.get(stem) != rf.get(stem):
            moved.append((stem, '(file)', '%s -> %s' % (
                ' | '.join(gf[stem]) if stem in gf else 'not in the golden file',
                ' | '.join(rf[stem]) if stem in rf else 'not run')))
    for key in sorted(set(gr) | set(rr)):
        g, r = gr.get(key), rr.get(key)
        if r is not None and r['balance'] is not None and r['balance'] != 'ok' and \
                not r['balance'].startswith('n/a'):
            band.append((key[0], key[1], r['balance']))
        if g is None or r is None:
            moved.append((key[0], key[1], 'new analysis: %s' % r['line'].split(' | ', 2)[2]
                          if g is None else 'analysis gone (was: %s)' % g['line'].split(' | ', 2)[2]))
            continue
        said = ''
        if g['words'] != r['words']:
            diff = [(a, b) for a, b in zip(g['words'], r['words']) if a != b] or \
                   [(' | '.join(g['words']), ' | '.join(r['words']))]
            said = '; '.join('%s -> %s' % d for d in diff)
        units = rf.get(key[0], ('', 'US'))[1]
        si = units.startswith('SI')
        worst, small, count = None, 0, 0
        for kind in sorted(set(g['vec']) | set(r['vec'])):
            a, b = g['vec'].get(kind), r['vec'].get(kind)
            if a is None or b is None:
                if a != b:
                    worst, count = (kind, '%s -> %s' % (nums(a), nums(b)), None, float('inf')), count + 1
                continue
            mv, sm = compare_vector(kind, a, b, si)
            small += sm
            count += len(mv)
            for comp, x, y, rel in mv:
                if worst is None or rel > worst[3]:
                    worst = (kind + ' ' + comp if kind != 'L' else comp, x, y, rel)
        if worst is not None:
            comp, x, y, rel = worst
            what = '%s %s -> %s (%s)' % (comp, x if isinstance(x, str) else num(x),
                                         '' if y is None else num(y),
                                         '%.2e of the scale' % rel if rel != float('inf') else 'changed')
            if y is None:
                what = '%s %s' % (comp, x)
            if count > 1:
                what += ' and %d more component%s' % (count - 1, 's' if count > 2 else '')
            moved.append((key[0], key[1], '; '.join(w for w in (said, what) if w)))
        elif said:
            moved.append((key[0], key[1], said))
        elif small:
            roundoff.append(key)
        if g['cost'] and r['cost'] and g['cost'] != r['cost']:
            cost.append((key[0], key[1], g['cost'], r['cost'], cost_past(g['cost'], r['cost'])))
    return dict(moved=moved, roundoff=roundoff, cost=cost, band=band)


# ---- The golden file and its changes ---------------------------------------------------------

def digest(lines):
    h = hashlib.sha256()
    for ln in lines:
        if not ln.startswith('#'):
            h.update(ln.encode() + b'\n')
    return h.hexdigest()[:16]


def read_changes(path):
    """{block number: (why, [(file, analysis)])} of the changes file ({} when there is none)."""
    blocks, cur = {}, None
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return blocks
    for ln in text.splitlines():
        m = re.match(r'^== (\d+): (.*)$', ln)
        if m:
            cur = blocks.setdefault(int(m.group(1)), (m.group(2).strip(), []))
        elif cur is not None and ln.strip() and not ln.startswith('#'):
            parts = [p.strip() for p in ln.split(' | ')]
            if len(parts) >= 2:
                cur[1].append((parts[0], parts[1]))
    return blocks


def golden_block(lines):
    """(block number, analyses, digest) the golden file's heading names, or None."""
    for ln in lines[:5]:
        m = re.match(r'^# changes: block (\d+) \((\d+) analyses\), lines ([0-9a-f]+)', ln)
        if m:
            return int(m.group(1)), int(m.group(2)), m.group(3)
    return None


def check_golden(lines, changes):
    """The faults of a golden file against its changes file: [words]."""
    gb = golden_block(lines)
    if gb is None:
        return ['its heading names no block of %s (write it with --update)' % CHANGES_NAME]
    n, count, dig = gb
    faults = []
    if dig != digest(lines):
        faults.append('its lines were edited by hand (their digest is not the one --update wrote)')
    blocks = read_changes(changes)
    if n and n not in blocks:
        faults.append('it names block %d of %s, which is not there' % (n, CHANGES_NAME))
    elif n and len(blocks[n][1]) != count:
        faults.append('block %d of %s lists %d analyses, the golden file was written with %d'
                      % (n, CHANGES_NAME, len(blocks[n][1]), count))
    return faults


def moved_keys(cmp):
    keys = [(s, k) for s, k, _ in cmp['moved']]
    keys += [(s, k) for s, k, _, _, past in cmp['cost'] if past and (s, k) not in keys]
    return keys


def write_golden(path, lines, block, count):
    head = ['# The pinned corpus: its answers as the host gave them (tools/corpus.py pin --update).',
            '# changes: block %d (%d analyses), lines %s' % (block, count, digest(lines))]
    with open(path, 'w') as f:
        f.write('\n'.join(head + lines) + '\n')


def update(a, golden, lines, cmp):
    """--update: writes the golden file when every analysis that moved has its line in the
    changes file; 0 or 1."""
    changes = os.path.join(os.path.dirname(os.path.abspath(a.golden)), CHANGES_NAME)
    if cmp['band']:
        print('refused: a completed analysis out of its equilibrium band is never pinned')
        return 1
    if golden is None:
        write_golden(a.golden, lines, 0, 0)
        print('no golden file: the first one written, %s' % os.path.normpath(a.golden))
        return 0
    keys = moved_keys(cmp)
    blocks = read_changes(changes)
    gb = golden_block(golden) if golden else None
    last = gb[0] if gb else 0
    pending = [n for n in blocks if n > last]
    if a.because:
        n = max([last] + list(blocks)) + 1
        whats = {(s, k): w for s, k, w in cmp['moved']}
        for s, k, old, new, past in cmp['cost']:
            if past:
                whats.setdefault((s, k), 'cost %d attempts, %d iterations -> %d, %d' % (old + new))
        new_text = '== %d: %s\n' % (n, ' '.join(a.because.split()))
        new_text += ''.join('%s | %s | %s\n' % (s, k, whats[(s, k)]) for s, k in keys)
        exists = os.path.exists(changes)
        with open(changes, 'a') as f:
            if not exists:
                f.write(CHANGES_HEAD)
            f.write(new_text)
        write_golden(a.golden, lines, n, len(keys))
        print('%s: block %d, %d analyses; golden file written: %s' % (
            os.path.normpath(changes), n, len(keys), os.path.normpath(a.golden)))
        return 0
    if not keys and not pending:
        write_golden(a.golden, lines, last, gb[1] if gb else 0)
        print('nothing moved beyond round-off; golden file written: %s' % os.path.normpath(a.golden))
        return 0
    if len(pending) == 1:
        n = pending[0]
        listed = set(blocks[n][1])
        missing = [k for k in keys if k not in listed]
        extra = sorted(k for k in listed if k not in set(keys))
        if not missing and not extra:
            write_golden(a.golden, lines, n, len(keys))
            print('block %d of %s lists the %d analyses that moved; golden file written: %s' % (
                n, CHANGES_NAME, len(keys), os.path.normpath(a.golden)))
            return 0
        print('refused: block %d of %s does not list what moved' % (n, os.path.normpath(changes)))
        for s, k in missing:
            print('  not listed: %s | %s' % (s, k))
        for s, k in extra:
            print('  listed, did not move: %s | %s' % (s, k))
        return 1
    print('refused: %d analyses moved and %s has no block for them (%s)' % (
        len(keys), os.path.normpath(changes),
        'several blocks after the golden file\'s' if pending else 'none after block %d' % last))
    print('  say why: corpus.py pin --host HOST --update --because "WHY" (writes the block '
          'from what moved), or write "== %d: WHY" and a line "file | analysis" for each' %
          (last + 1))
    return 1


CHANGES_HEAD = """# Why the answers of the pinned corpus moved: one block a rewrite of pinned_corpus.txt,
# '== N: why', then a line for every analysis that moved (file | analysis | what moved).
# tools/corpus.py pin --update writes the golden file only when its block lists them all;
# --because WHY writes the block from what moved.
"""


def report_and_judge(a, golden, lines, took):
    """Prints the comparison; returns the exit status of the stage (of the update with
    --update)."""
    changes = os.path.join(os.path.dirname(os.path.abspath(a.golden)), CHANGES_NAME)
    cmp = compare(golden or [], lines)
    if a.update and golden is None:
        return update(a, golden, lines, cmp)
    faults = [] if a.update else check_golden(golden, changes)
    for s, k, what in cmp['moved']:
        print('moved: %s | %s | %s' % (s, k, what))
    for s, k, fig in cmp['band']:
        print('out of band: %s | %s | completed with a residual of %s of the forces through '
              'the cap (band %g)' % (s, k, fig, BAND))
    for s, k, old, new, past in cmp['cost']:
        print('cost%s: %s | %s | %d attempts, %d iterations -> %d, %d' % (
            ' past x%g' % COST_FACTOR if past else '', s, k, old[0], old[1], new[0], new[1]))
    for f in faults:
        print('golden file %s: %s' % (os.path.normpath(a.golden), f))
    past = sum(1 for c in cmp['cost'] if c[4])
    print('%d analyses moved, %d changed by round-off only, %d out of band, %d cost changes '
          '(%d past x%g + %d); tolerance %g of the scale and a printed digit, round-off '
          'below %g of it' % (len(cmp['moved']), len(cmp['roundoff']), len(cmp['band']),
                              len(cmp['cost']), past, COST_FACTOR, COST_SLACK, REL_TOL, FLOOR))
    if a.update:
        return update(a, golden, lines, cmp)
    bad = cmp['moved'] or cmp['band'] or past or faults
    if cmp['moved'] or past:
        print('an intended change: corpus.py pin --host HOST --update --because "WHY" '
              '(corpus.py pin --help)')
    return 1 if bad else 0


def cmd_pin(a):
    """corpus.py pin: compares the pinned set's answers with the golden file, or with
    --update writes them to it."""
    try:
        with open(a.golden) as f:
            golden = f.read().splitlines()
    except OSError as e:
        if not a.update:
            raise SystemExit('corpus.py pin: %s (write it with --update)' % e)
        golden = None
    if a.run_lines:
        with open(a.run_lines) as f:
            lines = [ln for ln in f.read().splitlines() if ln.strip() and not ln.startswith('#')]
        work, took = None, 0.0
        print('pinned corpus: the lines of %s' % a.run_lines)
    else:
        if not a.host:
            raise SystemExit('corpus.py pin: give --host (or --run-lines)')
        host = os.path.abspath(a.host)
        if not os.access(host, os.X_OK):
            raise SystemExit('corpus.py pin: %s is not an executable host' % a.host)
        lines, took, work = run_pinned(host, a.jobs, a.timeout, a.keep)
        files = sum(1 for ln in lines if ' | ' in ln and ': exit ' in ln.split(' | ')[0])
        print('pinned corpus: %d files, %d lines, %.1f s at -j%d' % (files, len(lines), took,
                                                                     a.jobs))
    st = report_and_judge(a, golden, lines, took)
    if work is not None and a.keep is None:
        if st == 0:
            shutil.rmtree(work)
        else:
            print('runs kept in %s; the lines of this run: %s' % (
                work, os.path.join(work, 'pinned_run.txt')))
    return st
