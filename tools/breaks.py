#!/usr/bin/env python3
"""Deliberate breaks of named source files: which of them does no test see?

  breaks.py [options] SPEC...

Each SPEC names a file and, optionally, the parts of it to break:
  src/cap/convergence.cpp               the whole file
  src/cap/capframe.h:judge,ended        the bodies of the functions, classes or structs
                                        of those names (their first definition)
  src/capfe/capfem.cpp:160-230          a range of lines
  SPEC=N                                at most N breaks of this SPEC (else --max)

The kinds of break (--kinds, all by default):
  rel    a relational operator with its strictness changed (< to <=, >= to >) or negated
         (< to >=, > to <=)
  eq     == and != swapped
  logic  && and || swapped
  cond   the condition of an `if` dropped: if (true), if (false)
  not    a logical not dropped (!x to x)
  const  a numeric constant changed: an integer by one either way (the off-by-ones), a
         real times 10 and over 10, a zero to one

The breaks of a SPEC are drawn from all those its text allows by a seeded choice (--seed and
the SPEC's text), so that the same sources, seed and counts make the same breaks. Each break
is written into the file alone, the targets are built (--targets: the test programs the
tests need; incremental, -j --jobs), the tests are run (--ctest REGEX, run by ctest, and/or
--gtest PROGRAM=FILTER, run directly as --jobs shards at once), with --timeout seconds for
them all, and the file is
restored: always, also on an error or Ctrl-C (a file left broken by a killed run is restored
from its copy in the results folder when the tool next starts). The targets are then built once more from
the restored sources, so that no test program is left carrying the last break. A break that does not build
(a compile error or a warning, which the build takes as an error) is counted apart. A test
that fails or exceeds the timeout has caught the break; a break that every test passes is a
survivor. With --stage CMD, each survivor is then given to a shell command (the pinned-corpus
stage, say: 'python3 tools/corpus.py pin --host build/dev/torva -j3'): a non-zero status
counts it caught by the stage, apart from the tests; with --resume, the survivors of an
earlier run that no stage has seen are rebuilt and given to it. The unbroken sources must build and pass the tests first (else nothing is done).

What it writes to --out (default build/breaks): results.json (every break: its place, kind,
diff and verdict; --resume reuses the verdicts of breaks already there for the same file
text), table.txt (for each SPEC: breaks made, built, caught, survivors, not built) and
survivors.txt (each survivor's file:line and diff); the table and the survivors are also
printed. Exit 0 when the run ended (whatever survived), 1 on a usage error or an unbroken
source that fails, 130 on Ctrl-C.

  breaks.py --list SPEC...      lists the breaks that would be made, and builds nothing

Example (a minute or less a break; measure the tests first):
  tools/breaks.py --targets test_cap --gtest build/dev/test_cap='CapIterationLog.*' \\
      --max 40 --seed 1 src/cap/convergence.cpp src/cap/capframe.h:judge src/cap/convergence.h:balance_of=30

Standard library only.
"""
import argparse
import difflib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
import zlib

KINDS = ('rel', 'eq', 'logic', 'cond', 'not', 'const')

# ---- The tokens of a C++ source: code only (comments, strings, characters and preprocessor
# lines are skipped), each with its offset in the text.
TOKEN = re.compile(r'''
    (?P<skip>//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|^[ \t]*\#[^\n]*(?:\\\n[^\n]*)*)
  | (?P<num>(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?[uUlLfF]*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>->\*?|::|<<=|>>=|<=>|<<|>>|<=|>=|==|!=|&&|\|\||\+\+|--|[-+*/%&|^!~=<>?:;,.(){}\[\]]=?)
  | (?P<ws>\s+)
''', re.S | re.M | re.X)


class Tok:
    __slots__ = ('kind', 'text', 'pos')

    def __init__(self, kind, text, pos):
        self.kind, self.text, self.pos = kind, text, pos

    @property
    def end(self):
        return self.pos + len(self.text)


def tokens(text):
    out, i = [], 0
    while i < len(text):
        mt = TOKEN.match(text, i)
        if not mt:       # a character of no token (a stray byte): step over it
            i += 1
            continue
        kind = mt.lastgroup
        if kind not in ('skip', 'ws'):
            out.append(Tok(kind, mt.group(), mt.start()))
        i = mt.end()
    return out


def closing(toks, i, open_, close):
    """The index of the token that closes the bracket toks[i] (open_), or None."""
    depth = 0
    for k in range(i, len(toks)):
        if toks[k].text == open_:
            depth += 1
        elif toks[k].text == close:
            depth -= 1
            if depth == 0:
                return k
    return None


def body_of(toks, name):
    """(first, last) token indices of the body of the first definition of `name`: a function
    (name, its parameters, then a brace before any semicolon) or a class or struct."""
    for i, t in enumerate(toks):
        if t.kind != 'id' or t.text != name:
            continue
        k = i + 1
        if i > 0 and toks[i - 1].text in ('class', 'struct'):
            while k < len(toks) and toks[k].text not in ('{', ';'):
                k += 1
        elif k < len(toks) and toks[k].text == '(':
            k = closing(toks, k, '(', ')')
            if k is None:
                continue
            # qualifiers, a trailing return type, an initializer list: up to the brace
            while k < len(toks) and toks[k].text not in ('{', ';', '}'):
                if toks[k].text == '(':
                    k = closing(toks, k, '(', ')')
                    if k is None:
                        break
                k += 1
            if k is None:
                continue
        else:
            continue
        if k < len(toks) and toks[k].text == '{':
            end = closing(toks, k, '{', '}')
            if end is not None:
                return i, end
    return None


TYPES = {'double', 'int', 'float', 'bool', 'char', 'unsigned', 'long', 'short', 'size_t',
         'const', 'typename', 'class', 'std', 'auto', 'void'}
TEMPLATES = {'static_cast', 'dynamic_cast', 'reinterpret_cast', 'const_cast', 'template',
             'vector', 'array', 'numeric_limits', 'unique_ptr', 'span', 'function', 'pair',
             'tuple', 'optional', 'Arr1', 'Arr2', 'CapFrame', 'CapState', 'Printed', 'Vec',
             'is_same_v', 'member_of', 'get'}


def template_brackets(toks):
    """The indices of < and > that are template brackets, not comparisons (a guess: a < after
    a known template name or before a type, or one whose > follows with only names, scopes,
    commas and numbers between)."""
    marks = set()
    for i, t in enumerate(toks):
        if t.text != '<' or i in marks:
            continue
        prev = toks[i - 1].text if i > 0 else ''
        nxt = toks[i + 1].text if i + 1 < len(toks) else ''
        depth, k, ok = 0, i, True
        inner = []
        while k < len(toks):
            x = toks[k].text
            if x == '<':
                depth += 1
            elif x == '>':
                depth -= 1
            elif x == '>>':
                depth -= 2
            elif not (toks[k].kind in ('id', 'num') or x in ('::', ',', '*', '&')):
                ok = False
                break
            inner.append(k)
            if depth <= 0:
                break
            k += 1
        if prev in TEMPLATES or nxt in TYPES or (ok and depth <= 0 and toks[i - 1].kind == 'id'):
            marks.update(j for j in inner if toks[j].text in ('<', '>', '>>'))
            marks.add(i)
    return marks


def real_text(v):
    s = repr(float(v))
    if 'e' in s:
        m, e = s.split('e')
        s = '%se%d' % (m, int(e))
    return s


def const_breaks(t):
    """(replacement, label) of a numeric constant."""
    text = t.text
    core = text.rstrip('uUlLfF')
    suffix = text[len(core):]
    out = []
    if re.fullmatch(r'\d+', core):
        n = int(core)
        out.append((str(n + 1) + suffix, '%s -> %d' % (text, n + 1)))
        if n > 0:
            out.append((str(n - 1) + suffix, '%s -> %d' % (text, n - 1)))
        return out
    v = float(core)
    if v == 0.0:
        return [('1.0' + suffix, '%s -> 1.0' % text)]
    for f, w in ((10.0, 'x10'), (0.1, '/10')):
        out.append((real_text(v * f) + suffix, '%s %s' % (text, w)))
    return out


def enumerate_breaks(text, first=None, last=None, kinds=KINDS):
    """Every break of the tokens first..last (all when None): dicts of start, end (offsets of
    the text replaced), new text, kind and label."""
    toks = tokens(text)
    lo = 0 if first is None else first
    hi = len(toks) - 1 if last is None else last
    tmpl = template_brackets(toks)
    out = []

    def add(kind, a, b, new, label):
        if kind in kinds:
            out.append(dict(start=a, end=b, new=new, kind=kind, label=label))

    rel = {'<': ('<=', '>='), '<=': ('<', '>'), '>': ('>=', '<='), '>=': ('>', '<')}
    for i in range(lo, hi + 1):
        t = toks[i]
        if t.kind == 'op':
            if t.text in rel and i not in tmpl:
                strict, neg = rel[t.text]
                add('rel', t.pos, t.end, strict, '%s -> %s' % (t.text, strict))
                add('rel', t.pos, t.end, neg, '%s -> %s' % (t.text, neg))
            elif t.text in ('==', '!='):
                o = '!=' if t.text == '==' else '=='
                add('eq', t.pos, t.end, o, '%s -> %s' % (t.text, o))
            elif t.text in ('&&', '||'):
                o = '||' if t.text == '&&' else '&&'
                add('logic', t.pos, t.end, o, '%s -> %s' % (t.text, o))
            elif t.text == '!':
                add('not', t.pos, t.end, '', '! dropped')
        elif t.kind == 'num':
            # not an index of a declared array size, a template argument or a line's label
            if i in tmpl or (i > 0 and toks[i - 1].text == '<'):
                continue
            for new, label in const_breaks(t):
                add('const', t.pos, t.end, new, label)
        elif t.kind == 'id' and t.text == 'if' and i + 1 <= hi and toks[i + 1].text == '(':
            k = i + 2
            if k <= hi and toks[k].text == 'constexpr':
                continue
            c = closing(toks, i + 1, '(', ')')
            if c is None or c > hi:
                continue
            inner = text[toks[i + 2].pos:toks[c - 1].end]
            if ';' in [x.text for x in toks[i + 2:c]]:   # if (init; cond): left alone
                continue
            for v in ('true', 'false'):
                add('cond', toks[i + 2].pos, toks[c - 1].end, v,
                    'if (%s) -> if (%s)' % (' '.join(inner.split())[:60], v))
    return out


def region_tokens(text, spec_parts):
    """[(first, last)] token ranges of the SPEC's parts (names or a line range)."""
    toks = tokens(text)
    if not spec_parts:
        return [(None, None)]
    m = re.fullmatch(r'(\d+)-(\d+)', spec_parts)
    if m:
        a, b = int(m.group(1)), int(m.group(2))
        starts = [text.count('\n', 0, t.pos) + 1 for t in toks]
        idx = [i for i, ln in enumerate(starts) if a <= ln <= b]
        if not idx:
            raise SystemExit('breaks.py: no code on lines %d-%d' % (a, b))
        return [(idx[0], idx[-1])]
    out = []
    for name in spec_parts.split(','):
        r = body_of(toks, name)
        if r is None:
            raise SystemExit('breaks.py: no definition of %s' % name)
        out.append(r)
    return out


def parse_spec(spec, default_max):
    count = default_max
    m = re.fullmatch(r'(.*)=(\d+)', spec)
    if m:
        spec, count = m.group(1), int(m.group(2))
    path, _, parts = spec.partition(':')
    return dict(spec=spec, path=path, parts=parts, max=count)


def plan(spec, kinds, seed):
    """The breaks of one SPEC: all its text allows, a seeded choice of max of them (in the
    order of the text)."""
    with open(spec['path'], encoding='utf-8') as f:
        text = f.read()
    allb, seen = [], set()
    for first, last in region_tokens(text, spec['parts']):
        for b in enumerate_breaks(text, first, last, kinds):
            key = (b['start'], b['end'], b['new'])
            if key not in seen:
                seen.add(key)
                allb.append(b)
    rnd = random.Random('%d:%s' % (seed, spec['spec']))
    chosen = sorted(rnd.sample(allb, min(spec['max'], len(allb))), key=lambda b: (b['start'], b['new']))
    for b in chosen:
        b['line'] = text.count('\n', 0, b['start']) + 1
        b['diff'] = diff_of(text, b, spec['path'])
        b['key'] = '%s@%d:%d:%s' % (spec['path'], b['start'], b['end'], b['new'])
    return text, allb, chosen


def apply(text, b):
    return text[:b['start']] + b['new'] + text[b['end']:]


def diff_of(text, b, path):
    new = apply(text, b)
    return ''.join(difflib.unified_diff(text.splitlines(True), new.splitlines(True),
                                        path, path, n=1))


# ---- Building and testing -------------------------------------------------------------------

def run(cmd, timeout, log):
    """Runs cmd (its own process group, killed whole past timeout); (status, timed out)."""
    p = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                         start_new_session=True)
    try:
        return p.wait(timeout=timeout), False
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
        return None, True
    except BaseException:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
        raise


def build(a, log):
    cmd = ['cmake', '--build', a.build_dir, '-j', str(a.jobs)]
    if a.targets:
        cmd += ['--target'] + a.targets
    st, _ = run(cmd, None, log)
    return st == 0


def test(a, log):
    """'pass', 'fail' (with the first failing command's words) or 'timeout'."""
    t0 = time.time()
    cmds = []
    if a.ctest:
        cmds.append(['ctest', '--test-dir', a.build_dir, '-R', a.ctest, '-j', str(a.jobs),
                     '--stop-on-failure', '--output-on-failure'])
    for g in a.gtest:
        prog, _, filt = g.partition('=')
        cmds.append([prog] + (['--gtest_filter=' + filt] if filt else []) + ['--gtest_brief=1'])
    for cmd in cmds:
        left = a.timeout - (time.time() - t0)
        if left <= 0:
            return 'timeout'
        if cmd[0] == 'ctest' or a.jobs <= 1:
            st, late = run(cmd, left, log)
        else:
            st, late = run_shards(cmd, a.jobs, left, log)
        if late:
            return 'timeout'
        if st != 0:
            return 'fail'
    return 'pass'


def run_shards(cmd, shards, timeout, log):
    """Runs a test program as `shards` processes at once, each its share of the tests
    (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX); (status, timed out): the first non-zero status."""
    procs = []
    t0 = time.time()
    try:
        for k in range(shards):
            env = dict(os.environ, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(k))
            procs.append(subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env,
                                          stdin=subprocess.DEVNULL, start_new_session=True))
        st = 0
        for p in procs:
            r = p.wait(timeout=max(0.1, timeout - (time.time() - t0)))
            st = st or r
        return st, False
    except subprocess.TimeoutExpired:
        return None, True
    finally:
        for p in procs:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()


class Restorer:
    """Keeps the original text of the file being broken, in the results folder too, and puts
    it back: on restore(), on a signal, and at the next start after a killed run."""

    def __init__(self, outdir):
        self.saved = os.path.join(outdir, 'original')
        self.path = None
        self.text = None

    def recover(self):
        meta = self.saved + '.json'
        if os.path.exists(meta):
            with open(meta) as f:
                path = json.load(f)['path']
            shutil.copyfile(self.saved, path)
            os.remove(meta)
            print('breaks.py: %s was left broken by an earlier run: restored' % path, file=sys.stderr)

    def hold(self, path, text):
        with open(self.saved, 'w', encoding='utf-8') as f:
            f.write(text)
        with open(self.saved + '.json', 'w') as f:
            json.dump(dict(path=path), f)
        self.path, self.text = path, text

    def restore(self):
        if self.path is None:
            return
        with open(self.path, 'w', encoding='utf-8') as f:
            f.write(self.text)
        os.remove(self.saved + '.json')
        self.path = None


def write_reports(a, specs, results, out=sys.stdout):
    rows = []
    surv = []
    for s in specs:
        mine = [results[k] for k in s['keys'] if k in results]
        made = len(mine)
        nb = sum(1 for r in mine if r['verdict'] == 'not built')
        caught = sum(1 for r in mine if r['verdict'] in ('caught', 'timeout'))
        staged = sum(1 for r in mine if r['verdict'] == 'stage')
        sv = [r for r in mine if r['verdict'] == 'survived']
        rows.append((s['spec'], made, made - nb, caught, staged, len(sv), nb))
        surv += sv
    head = ('file (part)', 'breaks', 'built', 'caught', 'by stage', 'survivors', 'not built')
    w = [max(len(str(r[i])) for r in rows + [head]) for i in range(7)]
    lines = ['  '.join(str(v).ljust(w[i]) if i == 0 else str(v).rjust(w[i])
                       for i, v in enumerate(r)) for r in [head] + rows]
    tot = [sum(r[i] for r in rows) for i in range(1, 7)]
    lines.append('  '.join(['all'.ljust(w[0])] + [str(v).rjust(w[i + 1]) for i, v in enumerate(tot)]))
    table = '\n'.join(lines) + '\n'
    slist = ''.join('%s:%d  %s  [%s]\n%s\n' % (r['path'], r['line'], r['label'], r['kind'], r['diff'])
                    for r in surv)
    with open(os.path.join(a.out, 'table.txt'), 'w') as f:
        f.write(table)
    with open(os.path.join(a.out, 'survivors.txt'), 'w') as f:
        f.write(slist)
    print(table, file=out)
    if surv:
        print('survivors:\n' + slist, file=out)


def main(argv=None):
    ap = argparse.ArgumentParser(prog='breaks.py', description=__doc__.split('\n\n')[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog='\n'.join(__doc__.split('\n')[1:]))
    ap.add_argument('specs', nargs='+', metavar='SPEC')
    ap.add_argument('--max', type=int, default=30, help='breaks of a SPEC without =N (default 30)')
    ap.add_argument('--seed', type=int, default=1, help='the seed of the choice (default 1)')
    ap.add_argument('--kinds', default=','.join(KINDS), help='kinds of break (default all: %s)'
                    % ','.join(KINDS))
    ap.add_argument('--build-dir', default='build/dev', help='the build (default build/dev)')
    ap.add_argument('--targets', nargs='*', default=[], help='targets to build (default all)')
    ap.add_argument('--ctest', metavar='REGEX', help='the tests ctest runs (-R REGEX)')
    ap.add_argument('--gtest', action='append', default=[], metavar='PROGRAM=FILTER',
                    help='a test program and its gtest filter (may repeat)')
    ap.add_argument('--timeout', type=float, default=120.0,
                    help='seconds for the tests of one break, in all (default 120)')
    ap.add_argument('-j', '--jobs', type=int, default=3,
                    help='build jobs, ctest jobs and the shards a --gtest program runs as '
                    '(default 3)')
    ap.add_argument('--stage', metavar='CMD',
                    help='a shell command each survivor is given to (non-zero: caught by the '
                    'stage)')
    ap.add_argument('--out', default='build/breaks', help='the results folder (default build/breaks)')
    ap.add_argument('--resume', action='store_true',
                    help='keep the verdicts of results.json for breaks of the same file text')
    ap.add_argument('--list', action='store_true', help='list the breaks and stop')
    a = ap.parse_args(argv)
    kinds = tuple(k for k in a.kinds.split(',') if k)
    bad = [k for k in kinds if k not in KINDS]
    if bad:
        ap.error('unknown kind %s' % ','.join(bad))
    specs = [parse_spec(s, a.max) for s in a.specs]
    plans = []
    for s in specs:
        if not os.path.isfile(s['path']):
            ap.error('%s: no such file' % s['path'])
        text, allb, chosen = plan(s, kinds, a.seed)
        s['keys'] = [b['key'] for b in chosen]
        plans.append((s, text, allb, chosen))
    if a.list:
        for s, _, allb, chosen in plans:
            print('%s: %d of %d breaks' % (s['spec'], len(chosen), len(allb)))
            for b in chosen:
                print('  %s:%d  %s  [%s]' % (s['path'], b['line'], b['label'], b['kind']))
        return 0
    if not a.ctest and not a.gtest:
        ap.error('name the tests: --ctest REGEX and/or --gtest PROGRAM=FILTER')
    os.makedirs(a.out, exist_ok=True)
    keeper = Restorer(a.out)
    keeper.recover()
    rpath = os.path.join(a.out, 'results.json')
    results = {}
    if a.resume and os.path.exists(rpath):
        with open(rpath) as f:
            results = json.load(f)

    def save():
        with open(rpath, 'w') as f:
            json.dump(results, f, indent=1, sort_keys=True)

    def on_term(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, on_term)
    log = open(os.path.join(a.out, 'log.txt'), 'w')
    total = sum(len(p[3]) for p in plans)
    done = 0
    try:
        print('the unbroken sources: build and tests', file=sys.stderr)
        t0 = time.time()
        if not build(a, log):
            print('breaks.py: the unbroken sources do not build (%s)' % log.name, file=sys.stderr)
            return 1
        t1 = time.time()
        v = test(a, log)
        if v != 'pass':
            print('breaks.py: the tests fail on the unbroken sources (%s): %s' % (log.name, v),
                  file=sys.stderr)
            return 1
        print('  build %.0f s, tests %.1f s' % (t1 - t0, time.time() - t1), file=sys.stderr)
        for s, text, _, chosen in plans:
            for b in chosen:
                done += 1
                old = results.get(b['key'])
                if old and old.get('source') == zlib.crc32(text.encode()) and \
                        not (a.stage and old['verdict'] == 'survived' and not old.get('staged')):
                    continue
                t0 = time.time()
                keeper.hold(s['path'], text)
                try:
                    with open(s['path'], 'w', encoding='utf-8') as f:
                        f.write(apply(text, b))
                    log.write('\n==== %s:%d %s\n' % (s['path'], b['line'], b['label']))
                    log.flush()
                    verdict = 'not built'
                    if build(a, log):
                        t = test(a, log)
                        verdict = {'pass': 'survived', 'fail': 'caught', 'timeout': 'timeout'}[t]
                    if verdict == 'survived' and a.stage:
                        log.write('---- stage: %s\n' % a.stage)
                        log.flush()
                        st, _ = run(['sh', '-c', a.stage], None, log)
                        verdict = 'stage' if st != 0 else 'survived'
                finally:
                    keeper.restore()
                r = dict(path=s['path'], spec=s['spec'], line=b['line'], kind=b['kind'],
                         label=b['label'], diff=b['diff'], verdict=verdict,
                         source=zlib.crc32(text.encode()), seconds=round(time.time() - t0, 1),
                         staged=bool(a.stage and verdict in ('stage', 'survived')))
                results[b['key']] = r
                save()
                print('[%d/%d] %s:%d %-28s %s (%.0f s)' % (done, total, s['path'], b['line'],
                                                         b['label'][:28], verdict, r['seconds']),
                      file=sys.stderr)
    except KeyboardInterrupt:
        keeper.restore()
        print('breaks.py: stopped; the file is restored', file=sys.stderr)
        write_reports(a, specs, results)
        return 130
    finally:
        keeper.restore()
        # The targets built last carry the last break: built again from the restored sources,
        # so that tests run after the tool test the sources as they are.
        if done:
            build(a, log)
        log.close()
    write_reports(a, specs, results)
    return 0


if __name__ == '__main__':
    sys.exit(main())
