#!/usr/bin/env python3
"""A corpus of input data files and a differential runner for two torva hosts.

  corpus.py gen OUTDIR [--count N] [--seed S] [--families SET]
      writes N input data files (default 320) and their manifest corpus.json: hand-written
      families of models that once went wrong, then models drawn by a seeded sampler across
      the p-y criteria, 2-D and 3-D, caps, soil movement, load steps, pile tolerances, loads
      and units. The same seed writes the same files. --families SET writes instead one of
      the family sets listed at the end (--count and --seed not used); the manifest gives
      each file its family and feature.
  corpus.py check --host H CORPUSDIR OUTDIR [-j N] [-k REGEX]
      runs every file once and lists each one that the reader refuses or warns about (a
      fault of the generator) or that ends with an engine error; exit 1 when there is any.
  corpus.py run --host A [--base B] CORPUSDIR... OUTDIR [-j N] [--timeout S] [-k REGEX]
                [--reuse-base]
      runs every file of the CORPUSDIRs (examples/ may be one) through host A, and through
      base B when given, each run in its own folder OUTDIR/new/<name>/ (OUTDIR/base/<name>/)
      with OMP_NUM_THREADS=1. It reads the host's exit status, the outcome of every analysis
      (<name>.cas), the final cap displacements (Table L of <name>.out) and checks that the
      pile-head forces (Table M, a 2-D row times its piles), the cap's passive force and the
      cap's soil reaction (when a table of it follows Table L) balance the cap load of every
      completed analysis, and, apart, of every partial result ("SOLUTION AT x %"): a cap on
      soil springs whose reaction is not printed is not checked; in moving soil the sign of a
      3-D passive force is taken from the balance. The report (stdout, OUTDIR/report.json,
      OUTDIR/report.csv) gives the runs by status for each host; every file whose outcome
      differs; the largest changes of a cap displacement among the analyses that complete on
      both; the files whose every output file is byte-identical apart from date and time
      lines; the largest imbalances; the spread of the cap displacements of a model run at
      several load steps or pile tolerances (files named alike but for _step<f> or _tol<t>);
      and, with a manifest, the files that do not complete by family and feature (the list
      of them by family in report.json).
      Exit 1 when a file or an analysis that completes on the base does not on the new host.
  corpus.py pin --host H [--update [--because WHY]] [--golden FILE] [-j N] [--keep DIR]
                [--run-lines FILE]
      generates the pinned set (--families pinned: about 300 small models, the same on every
      machine), runs it through host H (one thread a run, N runs at a time, default 2) and
      compares with the golden file (default tests/golden/pinned_corpus.txt) as numbers:
      each file's exit status, each analysis's outcome, named end and TOLPILE advice as
      words; Table L, estimation points and plate pile heads within a tolerance of the
      analysis's own scale, round-off below a floor; attempts and iterations within a
      factor; a completed analysis out of its equilibrium band fails. Prints a line per
      analysis that moved and the counts; exit 1 on any. --update writes the golden file
      when pinned_changes.txt beside it says why each analysis moved (--because WHY writes
      that block); see pin --help for the tolerances and the one command after a change.
  corpus.py report OUTDIR
      writes the report again from the results of an earlier run.

Standard library only.
"""
# The command alone: its parts are the package corpus/ beside this file (corpus/__init__.py
# lists them; a family set is named in corpus/families/__init__.py).
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

from corpus.cli import main  # noqa: E402  (the package beside this file, from any folder)

if __name__ == '__main__':
    sys.exit(main(__doc__))
