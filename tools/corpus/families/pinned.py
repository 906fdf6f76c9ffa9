"""The pinned set (gen --families pinned): small models whose answers CI compares with a golden
file (corpus.py pin). Every bundled example and every cap model of tests/cap as written (all
their load cases and combinations), but the slow ones, each at its own load step and at a
load step of 0.5; the hand-written models of the default set that are small; and models
drawn by the default set's sampler with a fixed seed, kept where they are small (at most
six piles, at most 60 segments a pile, a load step of 0.05 or more), up to
PINNED_COUNT files in all. Nothing here depends on the count or seed given to gen: the set
is the same on every machine."""
import os
import random

from ..example import CAP_MODELS_DIR, EXAMPLES_DIR, Example
from .handwritten import families
from .issue55 import at_step_and_tolerance, models
from .sampler import sample

PINNED_COUNT = 300
PINNED_SEED = 62
# The models that take more than about a second a run (measured at 1 thread): left out so
# that the set runs within CI's time.
SLOW = {
    'group2x2_plate_us',
}


def small(plan):
    """Whether a written model is small enough for the pinned set."""
    rows = plan['rows']
    npiles = len(rows) if plan.get('ndim', 3) == 3 else sum(r[2] for r in rows)
    steps = [c.get('facinc', 1.0) for c in plan['cases']]
    return npiles <= 6 and plan.get('nseg', 40) <= 60 and min(steps) >= 0.05


def pinned_families():
    items = []
    for folder, family in ((EXAMPLES_DIR, 'pin_example'), (CAP_MODELS_DIR, 'pin_cap_model')):
        for name in models(folder):
            if name in SLOW or os.path.exists(os.path.join(folder, name + '.fem')):
                continue
            ex = Example(name, folder)
            items.append(('p_%s' % name, dict(name=name, text='\n'.join(ex.lines) + '\n',
                                              tags=ex.tags(family, name, 'given', 'given',
                                                           'as written'))))
            stem = 'p_%s_step0.5' % name
            items.append((stem, dict(name=stem, text=at_step_and_tolerance(ex, 0.5, 1.0),
                                     tags=ex.tags(family, name, 0.5, 'given', 'as written'))))
    for stem, plan in families():
        if stem not in SLOW and small(plan):
            items.append((stem, plan))
    rnd = random.Random(PINNED_SEED)
    i = 0
    while len(items) < PINNED_COUNT and i < 20 * PINNED_COUNT:
        stem, plan = sample(i, rnd)
        i += 1
        if stem not in SLOW and small(plan):
            items.append((stem, plan))
    return items
