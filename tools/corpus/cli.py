"""The command line: gen, check, run and report."""
import argparse
import json
import os
import re
import shutil
import sys
import time

from .compare import report
from .families import FAMILY_SETS, set_name, sets_text
from .generate import generate
from .pin import (BAND, COST_FACTOR, COST_SLACK, FLOOR, GOLDEN, LEVER, PRINTED, REL_TOL,
                  cmd_pin)
from .results import status_of
from .runner import normalized_digest, run_all


def inputs(dirs, match=None):
    """{stem: path} of the input data files of the folders (whose stem matches the regular
    expression match, when given)."""
    files = {}
    for d in dirs:
        for name in sorted(os.listdir(d)):
            if match and not re.search(match, name[:-4]):
                continue
            if name.endswith('.dat') and name != 'Names.dat':
                stem = name[:-4]
                if stem in files:
                    sys.exit('corpus.py: %s is in two folders: %s and %s'
                             % (name, files[stem], d))
                files[stem] = os.path.join(d, name)
    return files


def cmd_gen(a):
    stems = generate(a.outdir, a.count, a.seed, a.families)
    print('%d input files written to %s (%s), manifest %s' % (
        len(stems), a.outdir, 'seed %d' % a.seed if a.families == 'default' else
        'families %s' % a.families, os.path.join(a.outdir, 'corpus.json')))
    return 0


def copy_manifest(dirs, outdir):
    merged = {}
    for d in dirs:
        p = os.path.join(d, 'corpus.json')
        if os.path.exists(p):
            with open(p) as f:
                merged.update(json.load(f).get('files', {}))
    with open(os.path.join(outdir, 'corpus.json'), 'w') as f:
        json.dump(dict(files=merged), f, indent=1, sort_keys=True)


def cmd_run(a):
    dirs, outdir = a.paths[:-1], a.paths[-1]
    if not dirs:
        sys.exit('corpus.py run: give at least one corpus folder and the output folder')
    files = inputs(dirs, a.match)
    os.makedirs(outdir, exist_ok=True)
    copy_manifest(dirs, outdir)
    hosts = [('new', a.host)] + ([('base', a.base)] if a.base else [])
    for _, h in hosts:
        if not os.access(h, os.X_OK):
            sys.exit('corpus.py run: %s is not an executable host' % h)
    if not a.base and os.path.isdir(os.path.join(outdir, 'base')):
        shutil.rmtree(os.path.join(outdir, 'base'))
    jobs = []
    for stem, path in sorted(files.items()):
        for label, h in hosts:
            folder = os.path.join(outdir, label, stem)
            if a.reuse_base and label == 'base':
                rp = os.path.join(folder, '_result.json')
                if os.path.exists(rp):
                    with open(rp) as f:
                        old = json.load(f)
                    if old.get('host') == os.path.abspath(h) and \
                            old.get('dat') == normalized_digest(path, folder):
                        continue
            jobs.append((label, h, path, folder, a.timeout))
    for label, _ in hosts:   # results of files no longer in the corpus
        top = os.path.join(outdir, label)
        if os.path.isdir(top) and not a.match:
            for stem in os.listdir(top):
                if stem not in files:
                    shutil.rmtree(os.path.join(top, stem))
    t0 = time.time()
    print('%d runs of %d files on %d at a time' % (len(jobs), len(files), a.jobs),
          file=sys.stderr)
    run_all(jobs, a.jobs)
    print('wall time %.1f s for %d runs at -j%d' % (time.time() - t0, len(jobs), a.jobs))
    return report(outdir, only=set(files))


def cmd_check(a):
    files = inputs([a.corpus], a.match)
    os.makedirs(a.outdir, exist_ok=True)
    jobs = [('check', a.host, p, os.path.join(a.outdir, 'check', s), a.timeout)
            for s, p in sorted(files.items())]
    results = run_all(jobs, a.jobs)
    bad = []
    for r in sorted(results, key=lambda r: r['file']):
        if r['input_problems'] or r['timeout'] or r['exit'] not in (0, 60):
            bad.append(r)
            print('%s: %s; %s' % (r['file'], status_of(r), ' | '.join(r['input_problems'][:3])))
    slow = sorted(results, key=lambda r: -r['elapsed'])[:5]
    print('%d files checked, %d refused, warned about or ended with an error; slowest: %s'
          % (len(results), len(bad), ', '.join('%s %.2f s' % (r['file'], r['elapsed'])
                                               for r in slow)))
    return 1 if bad else 0


PIN_EPILOG = """How it compares: each vector (Table L; an estimation point's load F, displacements
L and stiffness diagonal K; a plate pile head D) is split into translations and rotations
(forces and moments), each kind with its scale: its largest size in the golden line and the
run's, at least the other kind's through a lever of %g in (%g m). A component moved when it
changed by more than %g of its kind's scale and by more than one unit of the last of the %d
digits the reports print; below %g of the scale a value is round-off. Words (outcome, named
end, exit status) must be the same. Cost (attempts, iterations): every change is shown; it
fails past x%g + %d. A completed analysis whose residual exceeds %g of the forces and moments
through the cap fails, whatever the golden file holds.

Output: a line per analysis that moved (file | analysis | component old -> new (relative
change), and how many more components moved), per analysis out of its band, per cost
change; then the counts: moved, round-off only, out of band, cost. Exit 1 on any move, any
analysis out of band, any cost past the factor or a golden file that its changes file does
not account for.

After a change to the numerics (yours, or the branches just merged), one command:
  tools/corpus.py pin --host build/dev/torva -j3 --update --because "WHY THE ANSWERS MOVED"
runs the set, appends a block '== N: WHY' to tests/golden/pinned_changes.txt with a line for
every analysis that moved (file | analysis | what moved), and rewrites the golden file naming
that block. Or write the block by hand ('== N: why', then 'file | analysis' lines) and run
--update without --because: it writes the golden file only when the block lists exactly
what moved. Add --run-lines DIR/pinned_run.txt to take a kept run's lines instead of running
again. Commit both files together.""" % (LEVER[False], LEVER[True], REL_TOL, PRINTED, FLOOR,
                                          COST_FACTOR, COST_SLACK, BAND)


def main(doc, argv=None):
    """The command: doc is the usage text of corpus.py (its first paragraph the description,
    the rest the epilog of --help)."""
    ap = argparse.ArgumentParser(
        prog='corpus.py', description=doc.split('\n\n')[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog='\n'.join(doc.split('\n')[1:]) + '\nFamily sets (gen --families SET):\n' + sets_text())
    sub = ap.add_subparsers(dest='cmd', required=True)
    g = sub.add_parser('gen', help='write the corpus')
    g.add_argument('outdir')
    g.add_argument('--count', type=int, default=320, help='number of files (default 320)')
    g.add_argument('--seed', type=int, default=1, help='seed of the sampler (default 1)')
    g.add_argument('--families', type=set_name, choices=list(FAMILY_SETS), default='default',
                   metavar='SET', help='the family set to write (default: default; the sets are listed below)')
    g.epilog = 'Family sets (--families SET):\n' + sets_text()
    g.formatter_class = argparse.RawDescriptionHelpFormatter
    c = sub.add_parser('check', help='run every file once and list the ones the reader '
                       'refuses or warns about')
    c.add_argument('--host', required=True)
    c.add_argument('corpus')
    c.add_argument('outdir')
    c.add_argument('-j', '--jobs', type=int, default=3)
    c.add_argument('--timeout', type=float, default=60.0)
    r = sub.add_parser('run', help='run the corpus through one host or two and compare',
                       description='Runs every .dat file of the CORPUSDIRs (the examples '
                       'folder may be one of them) through --host, and through --base when '
                       'given, and writes the report.')
    r.add_argument('--host', required=True, help='the host under test (results in OUTDIR/new)')
    r.add_argument('--base', help='the host to compare with (results in OUTDIR/base)')
    r.add_argument('paths', nargs='+', metavar='DIR',
                   help='the corpus folders (CORPUSDIR...), then the output folder (OUTDIR)')
    r.add_argument('-j', '--jobs', type=int, default=3, help='parallel runs (default 3)')
    r.add_argument('--timeout', type=float, default=60.0,
                   help='seconds per run before the host is asked to stop (default 60)')
    for sp in (c, r):
        sp.add_argument('-k', '--match', metavar='REGEX',
                        help='only the files whose name (without .dat) matches REGEX')
    r.add_argument('--reuse-base', action='store_true',
                   help='keep the base results already in OUTDIR for the same host and file')
    q = sub.add_parser('pin', help="compare the pinned set's answers with the golden file",
                       formatter_class=argparse.RawDescriptionHelpFormatter,
                       description="Generates the pinned set (gen --families pinned), runs "
                       "it through --host at one thread a run, and compares each file's exit "
                       "status, each analysis's outcome, named end, Table L, balance and cost, "
                       "each estimation point and each plate pile head with the golden file.",
                       epilog=PIN_EPILOG)
    q.add_argument('--host', help='the host (not needed with --run-lines)')
    q.add_argument('--golden', default=GOLDEN,
                   help='the golden file (default tests/golden/pinned_corpus.txt; its changes '
                   'file pinned_changes.txt beside it)')
    q.add_argument('--update', action='store_true',
                   help='write the golden file from this run, when the changes file says why '
                   'each analysis that moved did')
    q.add_argument('--because', metavar='WHY',
                   help='with --update: write the block of the changes file from what moved, '
                   'under this reason')
    q.add_argument('--run-lines', metavar='FILE',
                   help='take the lines of a run from FILE (pinned_run.txt of a kept run) '
                   'instead of running the host')
    q.add_argument('-j', '--jobs', type=int, default=2, help='parallel runs (default 2)')
    q.add_argument('--timeout', type=float, default=60.0,
                   help='seconds per run before the host is asked to stop (default 60)')
    q.add_argument('--keep', metavar='DIR', help='generate and run in DIR and keep it')
    p = sub.add_parser('report', help='write the report again from OUTDIR')
    p.add_argument('outdir')
    a = ap.parse_args(argv)
    if a.cmd == 'gen':
        return cmd_gen(a)
    if a.cmd == 'check':
        return cmd_check(a)
    if a.cmd == 'run':
        return cmd_run(a)
    if a.cmd == 'pin':
        return cmd_pin(a)
    return report(a.outdir)
