"""A bundled example read record by record, so that a family can vary its loads, controls or
the bottom of its last soil layer."""
import copy
import os

from .units import fnum, line


# the repository (tools/corpus/ -> ./), its examples folder and its folder of cap models
REPO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
EXAMPLES_DIR = os.path.join(REPO_DIR, 'examples')
CAP_MODELS_DIR = os.path.join(REPO_DIR, 'tests', 'cap')


class Example:
    """A bundled example read record by record (one record a line, as the examples are
    written), with the lines of its load cases and combinations, so that a variant can
    replace its loads or change the controls of its analyses."""

    def __init__(self, name, folder=EXAMPLES_DIR):
        self.name = name
        with open(os.path.join(folder, name + '.dat')) as f:
            self.lines = L = f.read().splitlines()
        ctl = L[3].split()
        self.iunits, self.ndim, self.icapopt = int(ctl[0]), int(ctl[1]), int(ctl[2])
        self.ismove = int(ctl[17])
        j = L.index('PILE CAP')
        self.capspr = self.icapopt > 1 and int(L[j + 2].split()[0]) == 1
        i = L.index('LOAD CASES')
        self.cases_at = i
        nlc, env = [int(v) for v in L[i + 1].split()[:2]]
        i += 2 + (1 if env > 0 else 0)
        self.cases = []          # the line of record 1 of every case
        for _ in range(nlc):
            self.cases.append(i)
            idisp = int(L[i + 3].split()[7])
            i += 7
            for _lists in range(3):   # concentrated loads, distributed loads, estimation values
                i += 1 + int(L[i].split()[0])
            i += 4 if idisp else 0
        if L[i] != 'LOAD COMBINATIONS':
            raise ValueError('%s: load cases not read as expected (line %d)' % (name, i + 1))
        self.combos_at = i
        ncomb, env = [int(v) for v in L[i + 1].split()[:2]]
        i += 2 + (1 if env > 0 else 0)
        self.combos = []
        for _ in range(ncomb):
            self.combos.append(i)
            i += 7
            i += 1 + int(L[i].split()[0])
        if L[i] != 'LOAD VERSUS DEPTH CURVES':
            raise ValueError('%s: combinations not read as expected (line %d)' % (name, i + 1))
        self.curves_at = i
        j = L.index('SOIL LAYERS')
        self.criterion = int(L[j + 2].split()[1])
        self.nrows = int(L[L.index('PILE GROUP ROWS') + 1])
        self.tolpile = float(L[self.cases[0] + 1].split()[1])

    def controls(self, rec1, rec2, facinc=None, tolpile=None, tolcap=None, maxitfnd=None):
        """Records 1 and 2 of a case or combination with the controls given replaced."""
        r1, r2 = rec1.split(), rec2.split()
        if maxitfnd is not None:
            r1[5] = str(maxitfnd)
        if tolcap is not None:
            r2[0] = fnum(tolcap)
        if tolpile is not None:
            r2[1] = fnum(tolpile)
        if facinc is not None:
            r2[2] = fnum(facinc)
            r2[3] = fnum(min(float(r2[3]), facinc / 4))
        return ' '.join(r1), ' '.join(r2)

    def with_last_bottom(self, bottom):
        """A copy of the example whose last soil layer ends at X = bottom (its values
        unchanged: they hold at every depth of the layer)."""
        L = self.lines
        i = L.index('SOIL LAYERS') + 2
        for _ in range(int(L[i - 1])):
            at = i + 1
            i += 3 + int(L[i + 2].split()[0])
        ex = copy.copy(self)
        ex.lines = list(L)
        ex.lines[at] = line(float(L[at].split()[0]), float(bottom))
        return ex

    def text(self, title2, loads=None, case_name=None, idisp=None, **ctl):
        """The example with its second title replaced and: with loads (concentrated-load
        records of 9 values in the file's units) or idisp (ICOND, the 12 SPVAL and the point,
        in the file's units: the case given at a point), one load case with case 1's controls
        and print options carrying them, and no combination; without, every case and
        combination as written. The controls given (facinc, tolpile, tolcap, maxitfnd)
        replace those of every analysis."""
        L = list(self.lines)
        L[1] = title2[:80]
        if loads is None and idisp is None:
            for at in self.cases + self.combos:
                L[at], L[at + 1] = self.controls(L[at], L[at + 1], **ctl)
            return '\n'.join(L) + '\n'
        c = self.cases[0]
        rec1, rec2 = self.controls(L[c], L[c + 1], **ctl)
        rec4 = L[c + 3].split()
        rec4[1:4] = ['0', '0', '0']    # no stiffness estimation
        rec4[7] = '1' if idisp else '0'   # the case is given at a point or by its loads
        loads = loads or []
        case = [rec1, rec2, case_name[:80], ' '.join(rec4), L[c + 4], '0', L[c + 6],
                str(len(loads))]
        case += [line(*[float(v) for v in ld]) for ld in loads]
        case += ['0', '0']
        if idisp:
            icond, spval, point = idisp
            case += [line(*icond), line(*[float(v) for v in spval[:6]]),
                     line(*[float(v) for v in spval[6:]]), line(*[float(v) for v in point])]
        out = L[:self.cases_at + 1] + ['1 0 0 0 0'] + case + \
            ['LOAD COMBINATIONS', '0 0 0 0 0'] + L[self.curves_at:]
        return '\n'.join(out) + '\n'

    def tags(self, family, feature, step, tol, loads):
        cap = 'free' if self.icapopt == 0 else 'springs' if self.capspr else 'embedded'
        return dict(family=family, feature=feature, ndim=self.ndim,
                    units='SI' if self.iunits == 2 else 'US', criterion=self.criterion,
                    cap=cap, movement='y' if self.ismove else 'none', step=step, tol=tol,
                    loads=loads, head='fixed', rows=self.nrows)
