"""The parts of tools/corpus.py, the corpus of input data files and the differential runner.

Writing a corpus (gen):
  units.py        values chosen in US units, written in the file's units; how numbers are written
  sections.py     cross sections of piles and the service loads of each
  soil.py         the p-y criteria and the values of a layer of each
  model.py        one input data file and its writer
  build.py        a model from a designer's description (a plan)
  example.py      a bundled example read record by record, for variants of it
  families/       the family sets and the one registry of them (families/__init__.py):
                  handwritten.py, issue42.py, issue48.py, the seeded sampler.py, the
                  stock they share and the sets' sweeps over steps and tolerances (sweep.py)
  generate.py     the files of a set and their manifest corpus.json
Running and comparing (check, run, report):
  runner.py       runs a host on each input in its own folder; a result record per run
  reports.py      reads a run's reports (.cas, .out, .echo, the control record)
  equilibrium.py  the balance of the pile heads and the cap against the cap load
  results.py      the result records: loading them, a run's status and outcome
  compare.py      the comparison of two hosts and the report (stdout, report.json, .csv)
  cli.py          the command line
"""
