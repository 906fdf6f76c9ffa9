"""The pinned set (gen --families pinned): small models whose answers CI compares with a golden
file (corpus.py pin). Every bundled example and every cap model of tests/cap as written (all
their load cases and combinations), but the slow ones, each at its own load step and at a
load step of 0.5; the plate example as written and with its plate's thickness, its load or
its iteration limit changed (plate_caps); two models edited to reach a rule of their own
(EDITED); the hand-written models of the default set that are small; and models drawn by
the default set's sampler with a fixed seed, kept where they are small (at most six piles,
at most 60 segments a pile, a load step of 0.05 or more), up to PINNED_COUNT files in all.
Nothing here depends on the count or seed given to gen: the set is the same on every
machine."""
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
SLOW = set()
# The plate caps: the bundled plate example as written and with its plate's thickness, its
# load or its iteration limit changed: (stem, thickness in, load factor, MAXITER or None).
PLATE_EXAMPLE = 'group2x2_plate_us'
PLATE_VARIANTS = [('p_plate_t24', 24.0, 1.0, None), ('p_plate_t18', 18.0, 1.0, None),
                  ('p_plate_load1.5', 36.0, 1.5, None), ('p_plate_load0.25', 36.0, 0.25, None),
                  ('p_plate_maxiter3', 36.0, 1.0, 3), ('p_plate_maxiter1', 36.0, 1.0, 1)]


def small(plan):
    """Whether a written model is small enough for the pinned set."""
    rows = plan['rows']
    npiles = len(rows) if plan.get('ndim', 3) == 3 else sum(r[2] for r in rows)
    steps = [c.get('facinc', 1.0) for c in plan['cases']]
    return npiles <= 6 and plan.get('nseg', 40) <= 60 and min(steps) >= 0.05


def plate_caps():
    """The bundled plate example and its variants (PLATE_VARIANTS), each with its plate model
    file: the thickness of the plate (and the cap's, in feet, in the input), the load of the
    input and of the plate model times a factor, the plate's iteration limit MAXITER."""
    with open(os.path.join(EXAMPLES_DIR, PLATE_EXAMPLE + '.dat')) as f:
        dat = f.read().splitlines()
    with open(os.path.join(EXAMPLES_DIR, PLATE_EXAMPLE + '.fem')) as f:
        fem = f.read().splitlines()
    ex = Example(PLATE_EXAMPLE)
    items = [('p_plate_example', dict(name='p_plate_example', text='\n'.join(dat) + '\n',
                                      fem='\n'.join(fem) + '\n',
                                      tags=ex.tags('pin_plate', 'as written', 'given', 'given',
                                                   'as written')))]

    def scaled(line, factor):
        return ' '.join(repr(float(v) * factor) for v in line.split())

    # the records changed: the cap's size in the input (its 3rd value the thickness, ft),
    # its load record; the plate's stepping record (MAXITER 5th), material (thickness 4th)
    # and load
    cap = next(i for i, ln in enumerate(dat) if ln.strip() == 'PILE CAP') + 1
    load = next(i for i, ln in enumerate(dat) if ln.startswith('400000.0 40000.0 '))
    nrec = len(fem)
    mat, pload = nrec - 6, nrec - 5
    for stem, thick, factor, maxiter in PLATE_VARIANTS:
        d, f = list(dat), list(fem)
        v = d[cap].split()
        v[2] = repr(thick / 12.0)
        d[cap] = ' '.join(v)
        d[load] = scaled(d[load], factor)
        v = f[mat].split()
        v[3] = repr(thick)
        f[mat] = ' '.join(v)
        f[pload] = scaled(f[pload], factor)
        if maxiter is not None:
            v = f[2].split()
            v[4] = str(maxiter)
            f[2] = ' '.join(v)
        items.append((stem, dict(name=stem, text='\n'.join(d) + '\n', fem='\n'.join(f) + '\n',
                                 tags=ex.tags('pin_plate', stem[len('p_plate_'):], 'given',
                                              'given', 'as written'))))
    return items


# Models given an edit that reaches a rule no other model of the set does: (stem, folder,
# model, [(text, its replacement, how many times)]). The embedded cap with YMULT 2 on every
# row (the cap's own curve is the unfactored one); the small load on the bored 2 x 2 group at
# TOLPILE 2.5E-2 m (its pile solutions close finer only down to the floor of that tolerance).
EDITED = [
    ('p_embedded_cap_passive_us_ymult2', EXAMPLES_DIR, 'embedded_cap_passive_us',
     [('\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n', '\n0.0 0.0 1.0 2.0 1.0 1.0 1.0\n', 4)]),
    ('p_small_load_bored_2x2_si_tol2.5E-2', CAP_MODELS_DIR, 'small_load_bored_2x2_si',
     [('\n1.0E-4 2.5E-8 1.0 0.01\n', '\n1.0E-4 2.5E-2 1.0 0.01\n', 1)]),
]


def edited_models():
    items = []
    for stem, folder, name, edits in EDITED:
        with open(os.path.join(folder, name + '.dat')) as f:
            text = f.read()
        for old, new, times in edits:
            if text.count(old) != times:
                raise ValueError('%s: %r is there %d times, not %d' % (name, old, text.count(old),
                                                                      times))
            text = text.replace(old, new)
        items.append((stem, dict(name=stem, text=text, tags=Example(name, folder).tags(
            'pin_edited', name, 'given', 'given', 'as written'))))
    return items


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
    items += plate_caps()
    items += edited_models()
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
