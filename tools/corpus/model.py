"""One input data file (Model) and its writer. Every value is held in the file's units."""
from .sections import section_name, section_values
from .units import Units, fnum, line


class Model:
    """One input data file. Every value is held in the file's units."""

    def __init__(self, name, title, si=False, ndim=3, exact=False):
        self.name = name
        self.title1 = title[:80]
        self.title2 = ''
        self.u = Units(si, exact)
        self.ndim = ndim
        self.icapopt = 0
        self.cap = (0.0, 0.0, 0.0)
        self.capdeq = 0.0     # equivalent diameter of the cap (CAPDEQ), 0 none
        self.caprec2 = None  # (ICAPSPR, ICAPMOD, NCAPINC, CAPK50, CAPFULT, CAPYMAX)
        self.iredfac = 0
        self.ibatter = 0
        self.cases = []
        self.combos = []
        self.curves = []      # load-versus-depth curves: [(distance, intensity)]
        self.rows = []
        self.props = []
        self.xsecs = []
        self.layers = []      # dict(crit, top, bot, rows=[9 values]*2), in the file's units
        self.pysets = []      # [(depth, [(p, y)])]
        self.lsgen = []
        self.trgen = []
        self.lscurves = []    # [(load, movement)]
        self.trcurves = []    # [(torque, rotation)]
        self.movement = None  # [(depth, my, mz)]

    # ---- building helpers --------------------------------------------------------------

    def add_xsec(self, s):
        self.xsecs.append(s)
        return len(self.xsecs)

    def add_prop(self, length, nseg, sections, kind=1):
        """sections: [(from, to, cross-section number)] along the pile, in the file's units."""
        self.props.append(dict(length=length, nseg=nseg, kind=kind, sections=sections))
        return len(self.props)

    def add_row(self, **kw):
        row = dict(cony=2, conz=2, npile=1, prop=1, pyset=0, lsno=0, trno=0, pmod=0,
                   lsgno=0, trgno=0, spz=0.0, spy=0.0, spacing=0.0, pm=1.0, ym=1.0,
                   x=0.0, y=0.0, z=0.0, alpha=0.0, beta=90.0, theta=0.0, free=0.0)
        row.update(kw)
        self.rows.append(row)
        return len(self.rows)

    def add_case(self, name, loads=(), facinc=1.0, tolpile=None, **kw):
        c = dict(name=name[:80], loads=list(loads), facinc=facinc,
                 tolpile=self.u.disp(1.0e-6) if tolpile is None else tolpile,
                 tolcap=1.0e-4, facmin=None, maxitfnd=100, maxitllp=500, istatic=1,
                 cycles=1, ltype=0, idisp=None, dist=[], iprt=1, nprstep=1, scale=1.0,
                 iaxvar=0, skip=0)
        c.update(kw)
        self.cases.append(c)
        return len(self.cases)

    def add_combo(self, name, members, facinc=1.0, tolpile=None):
        self.combos.append(dict(name=name[:80], members=members, facinc=facinc,
                                tolpile=self.u.disp(1.0e-6) if tolpile is None else tolpile))

    def gen_axial(self):
        """Generated load-settlement curves for every row without a user curve (one per row);
        torque-rotation curves (3-D) one per pile property."""
        self.lsgen = []
        for g, row in enumerate(self.rows, 1):
            if row['lsno'] == 0:
                self.lsgen.append(g)
                row['lsgno'] = len(self.lsgen)
        self.trgen = []
        if self.ndim == 3:
            first = {}
            for g, row in enumerate(self.rows, 1):
                if row['trno'] == 0:
                    if row['prop'] not in first:
                        self.trgen.append(g)
                        first[row['prop']] = len(self.trgen)
                    row['trgno'] = first[row['prop']]

    # ---- writer ------------------------------------------------------------------------

    def text(self):
        u = self.u
        out = [self.title1, self.title2 or ('CORPUS MODEL %s' % self.name)[:80]]
        w = out.append
        ipyuser = 1 if self.pysets else 0
        iusrls = 1 if self.lscurves else 0
        itruser = 1 if self.trcurves else 0
        ismove = 1 if self.movement is not None else 0
        w('CONTROL RECORD')
        w(line(u.iunits, self.ndim, self.icapopt, 0, ipyuser, iusrls, itruser, self.iredfac,
               0, 0, 0, 0, 0, self.ibatter, 1, 1, 0, ismove, 0, 0))
        w('PILE CAP')
        w(line(float(self.cap[0]), float(self.cap[1]), float(self.cap[2]), float(self.capdeq),
               0.0, 0))
        if self.icapopt > 1:
            s, mod, n, k50, fult, ymax = self.caprec2
            w(line(s, mod, n, float(k50), float(fult), float(ymax)))
        w('LOAD CASES')
        w(line(len(self.cases), 0, 0, 0, 0))
        for c in self.cases:
            facmin = c['facmin'] if c['facmin'] is not None else min(0.01, c['facinc'] / 4)
            w(line(0, 0, 0, c['istatic'], c['cycles'], c['maxitfnd'], c['maxitllp']))
            w(line(float(c['tolcap']), float(c['tolpile']), float(c['facinc']), float(facmin)))
            w(c['name'])
            w(line(c['ltype'], 0, 0, 0, 0, 0, 0, 1 if c['idisp'] else 0))
            w(line(c['iprt'], c['nprstep'], float(c['scale']), 0, 0.0, 0.0, c['iaxvar'],
                   c['skip'], 0))
            w('0')
            w(line(*([1] * 25)))
            w(str(len(c['loads'])))
            for ld in c['loads']:
                w(line(*[float(v) for v in ld]))
            w(str(len(c['dist'])))
            for d in c['dist']:
                w(line(0, d[0], d[1], d[2], d[3], d[4], float(d[5]), d[6], float(d[7])))
            w('0')
            if c['idisp']:
                icond, spval, point = c['idisp']
                w(line(*icond))
                w(line(*[float(v) for v in spval[:6]]))
                w(line(*[float(v) for v in spval[6:12]]))
                w(line(*[float(v) for v in point]))
        w('LOAD COMBINATIONS')
        w(line(len(self.combos), 0, 0, 0, 0))
        for cb in self.combos:
            w(line(0, 0, 0, 1, 1, 100, 500))
            w(line(1.0e-4, float(cb['tolpile']), float(cb['facinc']),
                   min(0.01, cb['facinc'] / 4)))
            w(cb['name'])
            w(line(1.0, 1.0, len(cb['members'])))
            w(line(1, 1, 0, 0.0, 0.0, 0, 0, 0))
            w('0')
            w(line(*([1] * 25)))
            w(str(len(cb['members'])))
            for case, fac in cb['members']:
                w(line(case, float(fac)))
        w('LOAD VERSUS DEPTH CURVES')
        w(str(len(self.curves)))
        for cv in self.curves:
            w(str(len(cv)))
            for d, v in cv:
                w(line(float(d), float(v)))
        w('PILE GROUP ROWS')
        w(str(len(self.rows)))
        for r in self.rows:
            if self.ndim == 3:
                w(line(r['cony'], r['conz'], r['prop'], r['pyset'], r['lsno'], r['trno'],
                       r['pmod'], 0, r['lsgno'], r['trgno']))
                w(line(float(r['spz']), float(r['spy']), float(r['pm']), float(r['ym']),
                       float(r['pm']), float(r['ym']), 1.0))
                w(line(float(r['x']), float(r['y']), float(r['z']), float(r['alpha']),
                       float(r['beta']), float(r['theta']), float(r['free'])))
            else:
                w(line(r['cony'], r['npile'], r['prop'], r['pyset'], r['lsno'], r['pmod'],
                       r['lsgno']))
                w(line(float(r['spz']), float(r['spacing']), float(r['pm']), float(r['ym']),
                       1.0))
                w(line(float(r['x']), float(r['y']), float(r['alpha']), float(r['free'])))
        w('PILE PROPERTIES')
        w(str(len(self.props)))
        for t, p in enumerate(self.props, 1):
            w(line(t, len(p['sections'])))
            w(line(p['nseg'], float(p['length']), p['kind']))
            for a, b, k in p['sections']:
                w(line(float(a), float(b), k))
        w('CROSS SECTIONS')
        w(str(len(self.xsecs)))
        for k, s in enumerate(self.xsecs, 1):
            w(line(k, 0, s['shape'], 0))
            w("'%s'" % section_name(u, s['name']))
            dims, vals = section_values(u, s)
            w(line(*[float(v) for v in dims]))
            w(line(*[float(v) for v in vals], 1 if 'taper' in s else 0))
            if 'taper' in s:
                tdims, tvals = s['taper']
                w(line(*[float(u.dim(v)) for v in tdims]))
                tv = [u.psi(tvals[0]), u.area(tvals[1]), u.inertia(tvals[2]),
                      u.inertia(tvals[3]), 0.0, u.ei(tvals[5]), u.moment(tvals[6]),
                      u.force(tvals[7]), u.psi(tvals[8]), 0.0]
                w(line(*[float(v) for v in tv]))
            w(line(s['fam'], 0, float(u.dim(s['wall'])), s['extdia'], 0))
            w("'%s'" % s['name2'])
        w('SOIL LAYERS')
        w(str(len(self.layers)))
        for n, L in enumerate(self.layers, 1):
            w(line(n, L['crit']))
            w(line(float(L['top']), float(L['bot'])))
            w(line(2, 9))
            for v in L['rows']:
                w(line(*[float(x) for x in v]))
        if self.pysets:
            w('USER P-Y CURVES')
            w(str(len(self.pysets)))
            for s, curves in enumerate(self.pysets, 1):
                w(line(s, len(curves)))
                for depth, pts in curves:
                    w(fnum(depth))
                    w(str(len(pts)))
                    for p, y in pts:
                        w(line(float(p), float(y)))
        def row_list(title, rows):
            w(title)
            w(str(len(rows)))
            out.extend(str(g) for g in rows)

        def curve_list(title, curves):
            w(title)
            w(str(len(curves)))
            for i, cv in enumerate(curves, 1):
                w(line(i, len(cv)))
                out.extend(line(float(a), float(b)) for a, b in cv)

        row_list('ROWS WITH GENERATED LOAD-SETTLEMENT CURVES', self.lsgen)
        if self.ndim == 3:
            row_list('ROWS WITH GENERATED TORQUE-ROTATION CURVES', self.trgen)
        if self.lscurves:
            curve_list('USER LOAD-SETTLEMENT CURVES', self.lscurves)
        if self.trcurves:
            curve_list('USER TORQUE-ROTATION CURVES', self.trcurves)
        w('MOMENT-CURVATURE CURVES OF THE NONLINEAR CROSS SECTIONS')
        w('0')
        if self.movement is not None:
            w('SOIL MOVEMENT')
            w(str(len(self.movement)))
            for d, my, mz in self.movement:
                w(line(float(d), float(my), float(mz)))
        return '\n'.join(out) + '\n'
