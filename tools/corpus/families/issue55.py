"""The set of issue 55 (gen --families issue55): every bundled example and every cap model of
tests/cap, as written (all their load cases and combinations), at load steps 1.0 to 0.05 and
at the pile tolerance each analysis gives and a hundredth of it. A flexible cap's plate model
file goes beside its input."""
import os

from ..example import CAP_MODELS_DIR, EXAMPLES_DIR, Example
from ..units import fnum
from .sweep import STEPS42

TOL_FACTORS = (1.0, 0.01)


def models(folder):
    return sorted(f[:-4] for f in os.listdir(folder) if f.endswith('.dat'))


def at_step_and_tolerance(ex, step, factor):
    """The model with every analysis at load step `step` and its own pile tolerance times
    `factor` (the smallest step not above a quarter of the step, as Example.controls does)."""
    L = list(ex.lines)
    for at in ex.cases + ex.combos:
        tol = float(L[at + 1].split()[1]) * factor
        L[at], L[at + 1] = ex.controls(L[at], L[at + 1], facinc=step, tolpile=tol)
    return '\n'.join(L) + '\n'


def issue55_families():
    items = []
    for folder, family in ((EXAMPLES_DIR, 'i55_example'), (CAP_MODELS_DIR, 'i55_cap_model')):
        for name in models(folder):
            ex = Example(name, folder)
            fem = os.path.join(folder, name + '.fem')
            for factor in TOL_FACTORS:
                for step in STEPS42:
                    stem = 'x_%s_step%g_tol%s' % (name, step, 'given' if factor == 1.0
                                                  else 'div100')
                    plan = dict(name=stem, text=at_step_and_tolerance(ex, step, factor),
                                tags=ex.tags(family, name, step, fnum(ex.tolpile * factor),
                                             'as written'))
                    if os.path.exists(fem):
                        with open(fem) as f:
                            plan['fem'] = f.read()
                    items.append((stem, plan))
    return items
