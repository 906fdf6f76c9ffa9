"""The pinned corpus of CI (corpus.py pin): the small models of the pinned set run through a
host, their answers written as lines of text and compared with a golden file.

One line a file (its exit status) and one an analysis: its outcome (the code and words of
the case list), the named end of its last failed attempt (the run log's words after
"ATTEMPT FAILS:", '-' when none failed; an analysis that completed after a smaller step
keeps the words of the attempt that failed before it), the cap displacements of Table L to 6 significant
digits, and its balance (the corpus's check, equilibrium.balance, of the pile-head forces,
the cap's passive force and its soil reaction against the load: 'ok' within EQ_LIMIT of the
load, else the imbalance to 2 digits; 'n/a' where the tables do not allow it)."""
import os
import re
import shutil
import tempfile
import time

from .compare import EQ_LIMIT
from .generate import generate
from .runner import run_all

FAILS = re.compile(r'- ATTEMPT FAILS: (.*\S)')


def g6(v):
    return 'None' if v is None else '%.6g' % v


HEADING = re.compile(r'^\s*(LOAD (?:CASE|COMB\.)\s*:\s*\d+)\s*$')


def named_ends(log):
    """{analysis heading ('LOAD CASE : 1', 'LOAD COMB. : 2'): the words of the last attempt
    of it that failed} from a run log."""
    ends, heading = {}, None
    for ln in log.splitlines():
        h = HEADING.match(ln)
        if h:
            heading = ' '.join(h.group(1).split())
            continue
        m = FAILS.search(ln)
        if m and heading:
            ends[heading] = ' '.join(m.group(1).split())
    return ends


def lines_of(res, log):
    """The golden lines of one run."""
    stem = res['file']
    out = ['%s: exit %s%s' % (stem, res['exit'], ' (timeout)' if res['timeout'] else '')]
    ends = named_ends(log)
    for key in sorted(res['analyses']):
        a = res['analyses'][key]
        eq = a.get('eq', a.get('eq_partial'))
        if isinstance(eq, list):
            worst = max(eq[:2])
            bal = 'ok' if worst <= EQ_LIMIT else '%.2g' % worst
        else:
            bal = 'n/a' if eq is None else 'n/a (%s)' % eq
        disp = ' '.join(g6(v) for v in a['disp']) if a.get('disp') else '-'
        out.append('%s | %s | %s %s | last failed attempt: %s | L: %s | balance %s' % (
            stem, key, a['outcome'], a['text'], ends.get(key.split(' / ')[0], '-'), disp, bal))
    return out


def run_pinned(host, jobs, timeout, keep=None):
    """Generates the pinned set, runs it; (golden lines, seconds, folder of the runs)."""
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
        try:
            with open(os.path.join(work, 'runs', res['file'], res['file'] + '.log'),
                      errors='replace') as f:
                log = f.read()
        except OSError:
            log = ''
        lines += lines_of(res, log)
    return lines, took, work


def cmd_pin(a):
    """corpus.py pin: compares the pinned set's answers with the golden file, or with
    --update writes them to it."""
    host = os.path.abspath(a.host)
    if not os.access(host, os.X_OK):
        raise SystemExit('corpus.py pin: %s is not an executable host' % a.host)
    lines, took, work = run_pinned(host, a.jobs, a.timeout, a.keep)
    files = sum(1 for ln in lines if ': exit ' in ln)
    analyses = sum(1 for ln in lines if ' | ' in ln)
    print('pinned corpus: %d files, %d analyses, %.1f s at -j%d' % (files, analyses, took, a.jobs))
    text = '\n'.join(lines) + '\n'
    if a.update:
        with open(a.golden, 'w') as f:
            f.write(text)
        print('golden file written: %s' % os.path.normpath(a.golden))
        ok = True
    else:
        try:
            with open(a.golden) as f:
                want = f.read().splitlines()
        except OSError as e:
            raise SystemExit('corpus.py pin: %s (write it with --update)' % e)
        got = set(lines)
        gone = [ln for ln in want if ln not in got]
        wanted = set(want)
        new = [ln for ln in lines if ln not in wanted]
        ok = not gone and not new
        if not ok:
            print('%d golden lines differ from this run (- the golden file %s, + this run):' % (len(gone) + len(new),
                                                                              a.golden))
            for ln in gone:
                print('  - %s' % ln)
            for ln in new:
                print('  + %s' % ln)
            print('a change to the numerics updates the golden file in the same commit '
                  '(corpus.py pin --update) and says why')
    if a.keep is None:
        if ok:
            shutil.rmtree(work)
        else:
            print('runs kept in %s' % work)
    return 0 if ok else 1
