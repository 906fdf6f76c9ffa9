"""What the family sets of the issues share: the load steps and pile tolerances a model is run
at (a Sweeps collects a set's files), the load components of a concentrated-load record, the
soil of each criterion and a load written in a file name."""
import copy
import random

from ..soil import soil_values
from .stock import SAND


STEPS42 = [1.0, 0.5, 0.25, 0.1, 0.05]
# (load step, factor on the pile tolerance that docs/input.md recommends: 1.0E-6 in, 2.5E-8 m)
PAIRS10 = [(st, f) for f in (1.0, 0.01) for st in STEPS42]
PAIRS4 = [(1.0, 1.0), (0.25, 1.0), (0.05, 1.0), (0.25, 0.01)]
PAIRS2 = [(1.0, 1.0), (0.25, 0.01)]
TOL_REC = {1: 1.0e-6, 2: 2.5e-8}     # by IUNITS; a plan's tolerance is in inches
CRIT_SHORT = {1: 'softclay', 2: 'stiffclayw', 3: 'stiffclay', 4: 'sand', 5: 'userpy',
              6: 'limestone', 7: 'silt', 8: 'apisand', 9: 'weakrock', 10: 'stiffclayk',
              11: 'liqsand', 12: 'elastic', 13: 'softclayj', 14: 'modsoftclay'}
# Load components in the order of a concentrated-load record, with the plan's key of each.
LOAD_ORDER = ['FX', 'FY', 'MZ', 'FZ', 'MY', 'MX']
PLAN_KEY = {'FX': 'V', 'FY': 'H', 'MZ': 'M', 'FZ': 'Hz', 'MY': 'My', 'MX': 'Mx'}


def mag(v):
    """A load for a file name: 1E6, 2.5E5, 400, m20 (negative)."""
    s = ('%.3g' % abs(v)).replace('e+0', 'E').replace('e+', 'E').replace('e-0', 'E-')
    return ('m' if v < 0 else '') + s


def load9(comp, v):
    """A concentrated-load record (9 values) carrying one component alone."""
    ld = [0.0] * 9
    ld[LOAD_ORDER.index(comp)] = v
    return ld


def criterion_soil(crit):
    """The layers of a model in one criterion: liquefied sand lies 5 ft below the ground
    between layers of sand, user p-y curves take the model's set, any other criterion is one
    layer (its values drawn with a seed of the criterion)."""
    rnd = random.Random(4200 + crit)
    if crit == 11:
        return [(4, 5.0, SAND), (11, 10.0, list(soil_values(11, rnd))), (4, None, SAND)]
    if crit == 5:
        return [(5, None, None)]
    return [(crit, None, list(soil_values(crit, rnd)))]


def components(ndim, V, H, M, T):
    """(component, value, size) of one load component alone: the vertical load both ways, the
    others at a twentieth of their size one way and in full the other way (no Z, no torque
    and no moment about Y in 2-D)."""
    out = [('FX', V, 'large'), ('FX', -0.3 * V, 'large'), ('FX', V / 20, 'small')]
    for comp, ref in (('FY', H), ('FZ', H), ('MX', T), ('MY', M), ('MZ', M)):
        if ndim == 2 and comp in ('FZ', 'MX', 'MY'):
            continue
        out += [(comp, ref / 20, 'small'), (comp, -ref, 'large')]
    return out


class Sweeps:
    """The files of a family set as (file stem, plan), a model at several (load step,
    tolerance factor) pairs; a family given no pairs walks PAIRS10 in turn."""

    def __init__(self):
        self.out = []
        self.rot = {}

    def add(self, stem, **plan):
        plan.setdefault('name', stem)
        self.out.append((stem, plan))

    def add_text(self, stem, text, tags):
        self.out.append((stem, dict(name=stem, text=text, tags=tags)))

    def pairs_of(self, family, pairs, n=1, min_step=0.0):
        """pairs, or n pairs in turn from PAIRS10 (each family walks all ten, the step at
        least min_step)."""
        if pairs is not None:
            return pairs
        ok = [p for p in PAIRS10 if p[0] >= min_step]
        chosen = []
        for _ in range(n):
            k = self.rot.get(family, 0)
            self.rot[family] = k + 1
            chosen.append(ok[(3 * k) % len(ok)])
        return chosen

    def sweep(self, stem, pairs=None, n=1, min_step=None, **plan):
        """The plan at every (step, tolerance factor) pair, named _step<f>_tol<t>. Without
        min_step, a cap on soil springs walks the steps from 0.25 up."""
        if min_step is None:
            min_step = 0.25 if (plan.get('cap') or {}).get('opt', 0) > 1 else 0.0
        for st, f in self.pairs_of(plan['family'], pairs, n, min_step):
            p = copy.deepcopy(plan)
            p['tol'] = plan.get('tol', 1.0e-6) * f
            for c in p['cases']:
                c['facinc'] = st
            self.add('%s_step%g_tol%g' % (stem, st, p['tol']), **p)

    def example_sweep(self, ex, stem, family, feature, title2, loads=None, case_name=None,
                      pairs=None, min_step=0.0, kinds='', n=1, **ctl):
        """A variant of an example (Example.text: its loads, or ctl such as idisp) at every
        pair, its pile tolerance the recommended one of its units times the pair's factor."""
        for st, f in self.pairs_of(family, pairs, n, min_step):
            tol = TOL_REC[ex.iunits] * f
            text = ex.text(title2, loads, case_name, facinc=st, tolpile=tol, **ctl)
            self.add_text('%s_step%g_tol%g' % (stem, st, tol), text,
                          ex.tags(family, feature, st, tol, kinds))
