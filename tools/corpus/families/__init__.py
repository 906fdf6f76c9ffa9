"""The family sets that `corpus.py gen --families NAME` writes: the one place a set is named.

A set is a function (count, seed) -> [(file stem, plan)]. A plan is a designer's description
that build.py turns into a model (see build()); a plan may instead hold its own 'text' and
manifest 'tags' (a variant of an example, see example.py). A plan's 'family' and 'feature'
name it in the manifest and in the report's break-down of the files that do not complete.

A family is added to a set in the set's module, as a block of that module's function: the
hand-written ones of the default set in handwritten.py, those of issue 42 in issue42.py,
those of issue 48 in issue48.py, those of issue 55 in issue55.py, those of issue 58 in issue58.py, the pinned set of CI in pinned.py (the sweeps over load steps
and pile tolerances that the issues' sets share are in sweep.py). A plan may also hold the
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


# name: (the set's function, what --families --help says of it)
FAMILY_SETS = {
    'default': (default_set, 'the hand-written families and the sampled models'),
    'issue42': (lambda count, seed: issue42_families(),
                'the families of issue 42 alone (--count and --seed not used)'),
    'issue48': (lambda count, seed: issue48_families(),
                'the families of issue 48 alone (--count and --seed not used)'),
    'issue55': (lambda count, seed: issue55_families(),
                'the examples and the cap models of tests/cap as written, at load steps 1.0 '
                'to 0.05 and at their pile tolerances and a hundredth of them (--count and '
                '--seed not used)'),
    'issue58': (lambda count, seed: issue58_families(),
                'the plate caps of issue 58 alone, each with its plate model file '
                '(--count and --seed not used)'),
    'pinned': (lambda count, seed: pinned_families(),
               'the small models whose answers CI compares with its golden file (corpus.py '
               'pin; --count and --seed not used)'),
}
