"""The seeded sampler of the default set: models drawn across the p-y criteria, 2-D and 3-D,
caps, soil movement, load steps, pile tolerances, loads and units."""
import math

from ..sections import SECTIONS
from ..soil import CRITERIA, soil_values
from .stock import STEPS, grid


SEC_KEYS = ['pipe16', 'pipe24', 'pipe12', 'hp12', 'hp14', 'hp14x89', 'sq14', 'sq18', 'shaft30',
            'shaft36']
TOLS = [1.0e-6, 1.0e-6, 1.0e-8, 1.0e-5]   # the recommended one, 1/100 of it, a coarser one
BEARING = {1: 4, 13: 4, 14: 4, 11: 4, 7: 4, 12: 12, 5: 5, 6: 6, 9: 9, 2: 3, 3: 3, 10: 10,
           4: 4, 8: 8}


def layouts_3d(rnd, sp):
    b = math.degrees(math.atan(4.0))
    opts = {
        'single': [(0.0, 0.0, 0.0, 90.0)],
        '2x2': grid(2, 2, sp, sp),
        '3x3': grid(3, 3, sp, sp),
        '3x2': grid(3, 2, sp, sp),
        '2x1': grid(2, 1, sp, sp),
        '3x2batter': [(-sp, -sp / 2, 180.0, b), (0.0, -sp / 2, 0.0, 90.0), (sp, -sp / 2, 0.0, b),
                      (-sp, sp / 2, 180.0, b), (0.0, sp / 2, 0.0, 90.0), (sp, sp / 2, 0.0, b)],
        '3x3batter': [(y, z, (180.0 if y < 0 else 0.0) if y else (270.0 if z < 0 else 90.0),
                       b if (y or z) and not (y and z) else 90.0)
                      for y, z, _, _ in grid(3, 3, sp, sp)],
        'asym': [(-sp, -sp / 2, 0.0, 90.0), (0.0, -sp / 2, 0.0, 90.0), (sp, -sp / 2, 0.0, 90.0),
                 (-sp, sp / 2, 0.0, 90.0), (0.0, sp / 2, 0.0, 90.0)],
        'asym_batter': [(-sp, 0.0, 180.0, b), (0.0, -sp / 2, 0.0, 90.0), (0.0, sp / 2, 0.0, 90.0),
                        (sp * 1.5, 0.0, 0.0, 90.0)],
    }
    key = rnd.choice(sorted(opts))
    return key, opts[key]


def layouts_2d(rnd, sp):
    b = math.degrees(math.atan(0.25))
    n = rnd.choice([1, 2, 3, 4])
    opts = {
        'one': [(0.0, 0.0, n, sp)],
        'two': [(-sp / 2, 0.0, n, sp), (sp / 2, 0.0, n, sp)],
        'three': [(-sp, 0.0, n, sp), (0.0, 0.0, n, sp), (sp, 0.0, n, sp)],
        'two_batter': [(-sp / 2, -b, n, sp), (sp / 2, b, n, sp)],
        'three_batter': [(-sp, -b, n, sp), (0.0, 0.0, n, sp), (sp, b, n, sp)],
        'asym': [(-sp, 0.0, n, sp), (0.0, 0.0, n, sp), (sp * 1.5, b, 1, sp)],
        'one_batter': [(0.0, b, n, sp), (sp, 0.0, n, sp)],
    }
    key = rnd.choice(sorted(opts))
    return key, opts[key]


def axial_capacity(soil, length, D, level, square=False):
    """A designer's estimate of the axial capacity of one pile (lb, US values): side friction
    (alpha method in clay, beta method in sand, the layer's own values where given) over the
    embedded length, and the tip resistance."""
    emb = length - max(level, 0.0)
    perim = (4.0 if square else math.pi) * D / 12.0
    area = (D * D if square else math.pi * D * D / 4) / 144.0
    layers, top = [], 0.0
    for crit, thick, vals in soil:
        bot = top + thick if thick is not None else 1.0e9
        layers.append((crit, top, bot, vals))
        top = bot

    def unit(z, sv):
        for crit, a, b, vals in layers:
            if a <= z < b:
                v = [(x + y) / 2 for x, y in zip(*vals)]
                c, phi = v[1], v[2]
                if crit in (1, 2, 3, 10, 13, 14):
                    alpha = 1.0 if c <= 500 else 0.5 if c >= 2000 else 1.0 - (c - 500) / 3000
                    fs, qb = alpha * c, 9 * c
                elif crit in (4, 8):
                    fs = min(0.8 * sv * math.tan(math.radians(phi - 5)), 2000.0)
                    qb = min(40 * sv, 100000.0)
                elif crit == 7:
                    fs = min(0.6 * c + 0.4 * sv * math.tan(math.radians(phi)), 1500.0)
                    qb = 9 * c + 10 * sv
                else:
                    fs, qb = 500.0, 10000.0
                if v[7] > 0:
                    fs = v[7]
                if v[8] > 0:
                    qb = v[8]
                return fs, qb, v[0] if v[0] < 80 else v[0] - 62.4
        return 500.0, 10000.0, 60.0

    side, sv, z = 0.0, 0.0, 0.25
    while z < emb:
        fs, qb, g = unit(z, sv)
        side += fs * perim * 0.5
        sv += g * 0.5
        z += 0.5
    _, qb, _ = unit(emb - 0.01, sv)
    return side, side + qb * area


def sample(i, rnd):
    """One sampled model: (file stem, plan). Loads are those a designer would put on the
    group: the vertical load within the piles' estimated axial capacity over 2.5, the
    lateral load within a share of the section's, less in soft soils."""
    crit = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14][i % 14]
    ndim = 2 if rnd.random() < 0.4 else 3
    si = rnd.random() < 0.3
    seck = rnd.choice(SEC_KEYS)
    if crit in (6, 9):
        seck = rnd.choice(['shaft30', 'shaft36', 'pipe24'])
    multi = rnd.random() < 0.15 and seck in ('pipe24', 'shaft36', 'hp14x89')
    sec = seck
    if multi:
        sec = {'pipe24': [('pipe24', 0.4), ('pipe16', 1.0)],
               'shaft36': [('shaft36', 0.5), ('shaft30', 1.0)],
               'hp14x89': [('hp14x89', 0.3), ('hp14', 1.0)]}[seck]
    lat_ref, vert_ref = SECTIONS[seck][1:]
    length = float(rnd.choice([35, 40, 50, 60, 70]))
    xs = SECTIONS[seck][0]()
    width = xs['dims'][0]
    width_ft = width / 12.0
    sp = round(max(3.0 * width_ft, 3.0) * 2) / 2
    if ndim == 3:
        lay, rows = layouts_3d(rnd, sp)
        npiles = len(rows)
        arms = [(r[0], 1) for r in rows]
    else:
        lay, rows = layouts_2d(rnd, sp)
        npiles = sum(r[2] for r in rows)
        arms = [(r[0], r[2]) for r in rows]
    nseg = rnd.choice([30, 40, 50, 60, 80] if npiles <= 4 else [30, 40, 40])
    head = rnd.choice(['fixed', 'fixed', 'fixed', 'pinned', 'spring'])
    if head == 'pinned' and (npiles == 1 or (ndim == 3 and lay in ('2x1',)) or
                             (ndim == 2 and len(rows) == 1)):
        head = 'fixed'
    level = rnd.choice([0.0, 0.0, 0.0, 3.0, 8.0, -2.0, -3.0, -5.0])
    # the soil: the criterion on top, a bearing layer below
    soil = []

    def lay_soil(c, thick):
        soil.append((c, thick, list(soil_values(c, rnd))))

    if crit in (6, 9):
        if rnd.random() < 0.5:
            lay_soil(4, float(rnd.choice([5, 8])))
        lay_soil(crit, None)
    elif crit == 11:
        lay_soil(4, 5.0)
        lay_soil(11, float(rnd.choice([6, 10])))
        lay_soil(4, None)
    elif crit in (5, 12):
        lay_soil(crit, None)
    else:
        lay_soil(crit, float(rnd.choice([10, 15, 25])))
        lay_soil(rnd.choice([BEARING[crit], 4, 3, crit]), None)
    axial = 'user' if crit in (5, 12) or rnd.random() < 0.15 else 'gen'
    # cap options (embedded caps need the heads below the ground)
    cap = None
    capkind = rnd.choice(['free'] * 5 + ['embedded', 'embedded', 'springs', 'hyper'])
    if capkind != 'free' and crit not in (5, 6, 9) and npiles > 1 and \
            (ndim == 3 or len(rows) > 1):
        if ndim == 2:
            capkind = 'embedded'   # a 2-D cap takes only the passive resistance
        emb = rnd.choice([2.0, 3.0])
        level = -emb
        ylen = max(abs(r[0]) for r in rows) * 2 + 2 * width_ft + 2.0
        if ndim == 3:
            zlen = max(abs(r[1]) for r in rows) * 2 + 2 * width_ft + 2.0
        else:
            zlen = max(r[2] * r[3] for r in rows)
        dims = (round(ylen, 1), round(zlen, 1), emb + rnd.choice([0.0, 1.0]))
        if capkind == 'embedded':
            cap = dict(opt=1, dims=dims)
        elif capkind == 'springs':
            cap = dict(opt=2, dims=dims, rec2=(1, 0, rnd.choice([4, 6, 10]), 0.0, 0.0, 0.0))
        else:
            cap = dict(opt=2, dims=dims, rec2=(0, 2, 1, 2000.0, 4000.0, 1.0))
    else:
        capkind = 'free'
    # soil movement
    move = rnd.choice(['none'] * 6 + ['y', 'z', 'yz', 'zero'])
    movement = None
    if move != 'none' and crit not in (6, 9):
        m0 = rnd.choice([0.2, 0.5, 1.0])
        d0 = float(rnd.choice([10, 20]))
        my = m0 if move in ('y', 'yz') else 0.0
        mz = m0 * (0.6 if move == 'yz' else 1.0) if move in ('z', 'yz') else 0.0
        if move == 'zero':
            movement = [(0.0, 0.0, 0.0), (d0, 0.0, 0.0)]
        elif rnd.random() < 0.3:
            movement = [(0.0, my, mz), (length + 10.0, my, mz)]
        else:
            movement = [(0.0, my, mz), (d0, 0.0, 0.0)]
    else:
        move = 'none'
    # loads
    if axial == 'user':
        side = total = vert_ref * 2.5
    else:
        side, total = axial_capacity(soil, length, width, level,
                                     square=seck.startswith(('sq', 'hp')))
    vpp = min(vert_ref, total / 2.5)
    soft = 0.4 if crit in (1, 11, 13, 14) else 0.7 if crit in (7, 12) else 1.0
    Hmax = lat_ref * soft * npiles
    Vmax = vpp * npiles
    step = rnd.choice(STEPS)
    if capkind == 'springs':
        # the cap springs write their reactions at every iteration into the results report:
        # small steps would make it tens of megabytes
        step = max(step, 0.25)
    if step <= 0.05 and npiles > 4:
        nseg = min(nseg, 40)
    tol = rnd.choice(TOLS)
    kinds = ['vert', 'lat', 'latmom', 'vertlat', 'disp', 'combo', 'dist', 'cyclic']
    kind = rnd.choice(kinds)
    f = rnd.choice([0.3, 0.6, 1.0])
    sgn = rnd.choice([1.0, -1.0])
    V = round(Vmax * rnd.choice([0.5, 0.75, 1.0]), -3)
    H = round(sgn * Hmax * f, -2)
    Hz = round(Hmax * f * rnd.choice([0.0, 0.5]), -2) if ndim == 3 else 0.0
    # a moment that pulls the edge piles by at most a third of their side resistance
    ymax = max(abs(y) for y, _ in arms)
    sum_y2 = sum(n * y * y for y, n in arms)
    mlim = 0.3 * side * sum_y2 / ymax * 12.0 if ymax > 0 else 0.0
    M = round(min(abs(H) * rnd.choice([12.0, 36.0, 60.0]), mlim) * sgn, -3)
    cases, combos, curves = [], [], []
    if kind == 'vert':
        cases.append(dict(name='VERTICAL LOAD ALONE', V=V))
    elif kind == 'lat':
        cases.append(dict(name='LATERAL LOAD ALONE', H=H, Hz=Hz))
    elif kind == 'latmom':
        cases.append(dict(name='LATERAL LOAD WITH A MOMENT', V=round(V * 0.5, -3), H=H, M=M,
                          Hz=Hz))
    elif kind == 'vertlat':
        cases.append(dict(name='VERTICAL AND LATERAL LOAD', V=V, H=H, Hz=Hz))
    elif kind == 'cyclic':
        cases.append(dict(name='CYCLIC LATERAL LOAD WITH VERTICAL', V=V, H=H, Hz=Hz, istatic=0,
                          cycles=rnd.choice([10, 100])))
    elif kind == 'disp':
        d = rnd.choice([0.1, 0.25, 0.5]) * (0.5 if soft < 1 else 1.0)
        cases.append(dict(name='VERTICAL LOAD, PRESCRIBED %g IN ALONG Y' % d, V=V,
                          disp={'Y': d * sgn}))
        if ndim == 3 and rnd.random() < 0.5:
            cases.append(dict(name='PRESCRIBED %g IN ALONG Z, VERTICAL LOAD' % d, V=V,
                              disp={'Z': d}))
        else:
            cases.append(dict(name='VERTICAL AND LATERAL LOAD', V=V, H=H * 0.5))
    elif kind == 'combo':
        cases.append(dict(name='DEAD LOAD', V=round(V * 0.6, -3)))
        cases.append(dict(name='LATERAL LOAD', H=round(H * 0.75, -2), M=round(M * 0.5, -3),
                          Hz=round(Hz * 0.75, -2)))
        combos.append(('1.0 DEAD + 1.0 LATERAL', [(1, 1.0), (2, 1.0)]))
        combos.append(('0.9 DEAD + 1.3 LATERAL', [(1, 0.9), (2, 1.3)]))
    elif kind == 'dist':
        q = round(lat_ref * soft / 10.0 / 12.0, 0)   # lb/in over the upper 10 ft
        curves.append([(0.0, q), (10.0, 0.0)])
        nrows = len(rows)
        cases.append(dict(name='DISTRIBUTED LOAD ON THE UPPER 10 FT, VERTICAL LOAD', V=V,
                          dist=[(1, 1, nrows, 1, 1, 1.0, 1 if ndim == 3 else 0,
                                 0.5 if ndim == 3 else 0.0)]))
    for c in cases:
        c['facinc'] = step
    stem = 's%04d_%dd_%s_c%d_%s%s_%s_%s_%s_%s_step%g_%s' % (
        i, ndim, lay, crit, seck, '_multi' if multi else '', head, capkind, 'mv' + move, kind,
        step, 'si' if si else 'us')
    title = 'SAMPLE %d: %s %s IN %s' % (i, lay.upper(), seck.upper(), CRITERIA[crit].upper())
    plan = dict(name=stem, title=title, si=si, ndim=ndim, sec=sec, length=length, nseg=nseg,
                rows=rows, head=head, level=level, soil=soil, axial=axial, cap=cap,
                movement=movement, cases=cases, combos=combos, curves=curves, tol=tol,
                combo_facinc=step, iredfac=1 if (rnd.random() < 0.15 and npiles > 1) else 0)
    return stem, plan
