"""A Model built from a designer's description, a plan (US units; converted on the way)."""
import random

from .model import Model
from .sections import SECTIONS, timber_tapered
from .soil import soil_row, soil_values
from .units import sig


HEADS = {'fixed': (2, 0.0), 'pinned': (1, 0.0), 'spring': (3, 5.0e8)}


def user_py_set(u, ground, length, D):
    """A user p-y set for a pile of width D (in): curves stiffening with depth, as a
    designer reads them off a load test. Depths are X coordinates."""
    curves = []
    for dft in (0.0, 10.0, 25.0, length + 10.0):
        pult = (6.0 + 1.2 * dft) * D * 10.0   # lb/in
        y50 = 0.02 * D / 16.0 * 8.0           # in
        pts = [(0.0, 0.0)]
        for f in (0.1, 0.25, 0.5, 1.0, 3.0, 8.0, 20.0):
            y = y50 * f
            pts.append((u.dload(sig(pult * 0.5 * (y / y50) ** (1 / 3) if y < 8 * y50
                                    else pult, 4)), u.disp(sig(y, 4))))
        curves.append((round(ground + u.L(dft), 6), pts))
    return curves


def build(plan):
    """A Model from a description:

    name, title, si, ndim, exact (SI values unrounded: the same foundation as in US); sec
    (a SECTIONS key, a list of (key, fraction of the length) for several sections, or
    ('taper', butt, tip)); length (ft), nseg, kind; rows: 3-D
    [(y, z, alpha, beta)] in ft and degrees, 2-D [(y, batter deg, npile, spacing ft)], a
    row's own head (a key of HEADS) after them when it differs; head ('fixed', 'pinned',
    'spring') of the other rows; level (ft of the heads above the ground, negative
    below); soil [(criterion, thickness ft or None for the rest, values or None)]; userpy;
    axial ('gen' or 'user'); cap (dict opt, dims ft, deq ft (CAPDEQ, optional), rec2);
    movement [(depth below the ground ft, y in, z in)]; cases [dict]; combos [(name,
    [(case, factor)])]; seed (for the soil values); iredfac; pmult. family and feature, when
    given, name the model's family and what it tries in the manifest."""
    rnd = random.Random(plan.get('seed', 1))
    si = plan.get('si', False)
    ndim = plan.get('ndim', 3)
    m = Model(plan['name'], plan['title'], si=si, ndim=ndim, exact=plan.get('exact', False))
    u = m.u
    # cross sections and the pile property
    length = u.L(plan.get('length', 50.0))
    nseg = plan.get('nseg', 50)
    sec = plan.get('sec', 'pipe16')
    if isinstance(sec, tuple) and sec[0] == 'taper':
        k = m.add_xsec(timber_tapered(sec[1], sec[2]))
        sections = [(0.0, length, k)]
        width = sec[1]
        vert_ref = 60000.0
    elif isinstance(sec, list):
        sections, a = [], 0.0
        for i, (key, frac) in enumerate(sec):
            k = m.add_xsec(SECTIONS[key][0]())
            b = length if i == len(sec) - 1 else u.L(round(plan.get('length', 50.0) * frac))
            sections.append((a, b, k))
            a = b
        width = m.xsecs[0]['dims'][0]
        vert_ref = SECTIONS[sec[0][0]][2]
    else:
        k = m.add_xsec(SECTIONS[sec][0]())
        sections = [(0.0, length, k)]
        width = m.xsecs[0]['dims'][0]
        vert_ref = SECTIONS[sec][2]
    m.add_prop(length, nseg, sections, plan.get('kind', 1))
    # the ground and the heads
    level = u.L(plan.get('level', 0.0))
    ground = level
    # soil layers, from the ground down below every tip
    soil = plan.get('soil', [(4, None, None)])
    x = ground
    for i, (crit, thick, vals) in enumerate(soil):
        if vals is None:
            vals = soil_values(crit, rnd)
        last = i == len(soil) - 1
        bot = x + u.L(thick) if not last else max(x + u.L(thick or 0.0),
                                                   ground + length + u.L(15.0),
                                                   length + u.L(15.0))
        m.layers.append(dict(crit=crit, top=round(x, 6), bot=round(bot, 6),
                             rows=[soil_row(u, crit, v) for v in vals]))
        x = bot
    if plan.get('userpy') or any(c == 5 for c, _, _ in soil):
        m.pysets.append(user_py_set(u, ground, plan.get('length', 50.0), width))
    # user axial curves
    axial = plan.get('axial', 'gen')
    if axial == 'user':
        q = vert_ref * 2.5
        m.lscurves.append([(u.force(-0.6 * q), u.disp(-1.0)), (u.force(-0.3 * q), u.disp(-0.1)),
                           (0.0, 0.0), (u.force(0.6 * q), u.disp(0.15)),
                           (u.force(q), u.disp(1.0))])
        if ndim == 3:
            t = 2.0e6 * (width / 16.0) ** 2
            m.trcurves.append([(u.moment(-t), -0.02), (0.0, 0.0), (u.moment(t), 0.02)])
    # rows
    head = plan.get('head', 'fixed')
    pm = plan.get('pmult', 1.0)
    pyset = 1 if m.pysets else 0
    for r in plan['rows']:
        con, spring = HEADS[r[4] if len(r) > 4 else head]
        spring = u.moment(spring)
        if ndim == 3:
            y, z, alpha, beta = r[:4]
            m.add_row(cony=con, conz=con, spz=spring, spy=spring, pyset=pyset,
                      lsno=1 if axial == 'user' else 0, trno=1 if axial == 'user' else 0,
                      x=0.0, y=u.L(y), z=u.L(z), alpha=alpha, beta=beta, free=level, pm=pm)
        else:
            y, batter, npile, spacing = r[:4]
            m.add_row(cony=con, npile=npile, spz=spring, spacing=u.L(spacing), pyset=pyset,
                      lsno=1 if axial == 'user' else 0, x=0.0, y=u.L(y), alpha=batter,
                      free=level, pm=pm)
    m.iredfac = plan.get('iredfac', 0)
    m.gen_axial()
    # the cap
    cap = plan.get('cap')
    if cap:
        m.icapopt = cap['opt']
        m.cap = tuple(u.L(v) for v in cap['dims'])
        m.capdeq = u.L(cap.get('deq', 0.0))
        if cap['opt'] > 1:
            s, mod, n, k50, fult, ymax = cap['rec2']
            m.caprec2 = (s, mod, n, u.stiff(k50), u.dload(fult), u.disp(ymax))
    else:
        m.cap = tuple(u.L(v) for v in plan.get('capdims', (0.0, 0.0, 0.0)))
    # soil movement
    if plan.get('movement') is not None:
        m.movement = [(round(ground + u.L(d), 6), u.disp(my), u.disp(mz))
                      for d, my, mz in plan['movement']]
    # load-versus-depth curves
    for cv in plan.get('curves', []):
        m.curves.append([(u.L(d), u.dload(q)) for d, q in cv])
    # load cases
    tol_in = plan.get('tol', 1.0e-6)
    for c in plan['cases']:
        c = dict(c)
        loads = []
        V, H, Hz = c.pop('V', 0.0), c.pop('H', 0.0), c.pop('Hz', 0.0)
        M, My, Mx = c.pop('M', 0.0), c.pop('My', 0.0), c.pop('Mx', 0.0)
        at = c.pop('at', (0.0, 0.0, 0.0))
        if any((V, H, Hz, M, My, Mx)):
            loads.append([u.force(V), u.force(H), u.moment(M), u.force(Hz), u.moment(My),
                          u.moment(Mx), u.L(at[0]), u.L(at[1]), u.L(at[2])])
        disp = c.pop('disp', None)
        idisp = None
        if disp is not None:
            # dof order X, Y, rotation about Z, Z, rotation about Y, rotation about X
            keys = ['X', 'Y', 'RZ', 'Z', 'RY', 'RX']
            icond, spval = [], []
            lv = {'X': u.force(V), 'Y': u.force(H), 'RZ': u.moment(M), 'Z': u.force(Hz),
                  'RY': u.moment(My), 'RX': u.moment(Mx)}
            for kk in keys:
                if kk in disp:
                    icond.append(0)
                    dv = disp[kk] if kk.startswith('R') else u.disp(disp[kk])
                    spval += [dv, 0.0]
                else:
                    icond.append(1)
                    spval += [0.0, lv[kk]]
            idisp = (icond, spval, [u.L(v) for v in disp.get('point', (0.0, 0.0, 0.0))])
            loads = []
        tol = c.pop('tol', tol_in)
        name = c.pop('name')
        facinc = c.pop('facinc', 1.0)
        m.add_case(name, loads, facinc=facinc, tolpile=u.disp(tol), idisp=idisp, **c)
    for name, members in plan.get('combos', []):
        m.add_combo(name, members, facinc=plan.get('combo_facinc', 1.0),
                    tolpile=u.disp(tol_in))
    return m
