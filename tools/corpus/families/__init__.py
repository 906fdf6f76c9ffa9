"""The family sets that `corpus.py gen --families NAME` writes: the one place a set is named.

A set is a function (count, seed) -> [(file stem, plan)]. A plan is a designer's description
that build.py turns into a model (see build()); a plan may instead hold its own 'text' and
manifest 'tags' (a variant of an example, see example.py). A plan's 'family' and 'feature'
name it in the manifest and in the report's break-down of the files that do not complete.

A family is added to a set in the set's module, as a block of that module's function: the
hand-written ones of the default set in handwritten.py, loads-alone in issue42.py,
moving-soil in issue48.py, steps-and-tolerances in issue55.py, plate-caps in issue58.py, the
pinned set of CI in pinned.py (the sweeps over load steps and pile tolerances that the sets
share are in sweep.py). A plan may also hold the
plate model file of a flexible cap ('fem'), written beside its input. A new set is a module of this folder and one entry
below (its function and the words of --families --help); nothing else names it.
"""
import random

from .handwritten import families
from .issue42 import issue42_families
from .issue48 import issue48_families
from .issue55 import issue55_families
from .issue58 import issue58_families
from .pinned import pinned_families
from .sampler import sample


def default_set(count, seed):
    """The hand-written families, then models drawn by the sampler with seed, count in all
    (the hand-written ones cut short when count is fewer)."""
    rnd = random.Random(seed)
    items = families()
    i = 0
    while len(items) < count:
        items.append(sample(i, rnd))
        i += 1
    return items[:count] if count < len(items) else items


# name: (the set's function, what --families --help says of it). Each set is named for what it
# holds; ALIASES keeps the names the sets had before as accepted names.
FAMILY_SETS = {
    'default': (default_set, 'the hand-written families of models that once went wrong, then '
                'models drawn by the seeded sampler, --count in all'),
    'loads-alone': (lambda count, seed: issue42_families(),
                    'every load component alone, small and large, soil movement with no cap '
                    'load, lateral loads of 100 lb to 1 kip, MAXITFND 3 to 5; at load steps 1.0 '
                    'to 0.05 and two pile tolerances (697 files)'),
    'moving-soil': (lambda count, seed: issue48_families(),
                    'caps on soil springs and embedded caps in moving soil, tight cap '
                    'tolerances, torques and twists alone, layers far below the tips, US and SI '
                    'twins, every criterion with no load (726 files)'),
    'steps-and-tolerances': (lambda count, seed: issue55_families(),
                             'the examples and the cap models of tests/cap as written, at load '
                             'steps 1.0 to 0.05 and at their pile tolerances and a hundredth of '
                             'them (540 files)'),
    'plate-caps': (lambda count, seed: issue58_families(),
                   'flexible caps analysed as plates, each with its plate model file: nodes at '
                   'the piles, piles inside elements, Gauss rules the check refuses (103 files)'),
    'pinned': (lambda count, seed: pinned_families(),
               'the small models whose answers CI compares with its golden file (corpus.py '
               'pin)'),
}

# The former names of the sets, still accepted.
ALIASES = {'issue42': 'loads-alone', 'issue48': 'moving-soil', 'issue55': 'steps-and-tolerances',
           'issue58': 'plate-caps'}


def set_name(name):
    """The set a name of --families stands for (a former name gives its set's name)."""
    return ALIASES.get(name, name)


def sets_text():
    """The family sets as the help lists them: a line each, its name, its former name and what
    it holds (--count and --seed count for 'default' alone)."""
    former = {new: old for old, new in ALIASES.items()}
    return '\n'.join('  %s%s: %s' % (name, ' (or %s)' % former[name] if name in former else '', s[1])
                      for name, s in FAMILY_SETS.items())
