"""The equilibrium of the pile-head forces, the cap's passive force and its soil reaction
against the cap load of one analysis."""
import math


def equilibrium(t, heads, lf, ndim, si=False, capsoil_sign=1.0, passive_signs=None):
    """The imbalance of the pile-head forces, the cap's passive force and the cap's soil
    reaction (when its table is printed) against the cap load: [largest force residual over
    the reference force, largest moment residual over the reference moment, the force
    residual, the moment residual] (lb, lb-in or kN, kN-m), or None when the tables are
    incomplete; then the force and moment residuals over the forces and moments that flow
    through the cap (band_measure). The reference force is the largest load force; with no force applied, the
    largest of: the largest load moment over the largest head distance (at least 1 ft or 1 m),
    the largest pile-head force and 1 lb (4.448E-3 kN), so that a pure moment or a soil
    movement with no load is measured against a force of its own size. The reference moment
    is the largest load moment plus the reference force times the largest head distance.
    The 3-D passive table: reports of the engine before the passive force was signed print
    its magnitudes, later ones the load the cap puts on its soil in the sense of the
    pile-head forces. Where the soil does not move both are the magnitudes with the signs of
    the cap's movement, which is what is taken, or passive_signs (+-1 along Y and Z). The cap
    soil table is taken as printed, the loads the cap puts on its soil as the pile-head forces
    are, times capsoil_sign."""
    load, piles = t.get('load'), t.get('piles') or {}
    if not load or not heads or set(piles) != set(heads):
        return None
    cs, csl = t.get('capsoil') or {}, t.get('capsoil_lf', 1.0)
    if ndim == 2:
        if len(load) < 3 or any(len(v) < 3 for v in piles.values()):
            return None
        F, Mz = [0.0, 0.0], 0.0
        rmax = 0.0
        flow_f = flow_m = 0.0
        for g, (fx, fy, bm) in piles.items():
            x, y, _, n = heads[g]
            x, y = x * lf, y * lf
            F[0] += n * fx
            F[1] += n * fy
            Mz += n * (bm + x * fy - y * fx)
            rmax = max(rmax, math.hypot(x, y))
            flow_f += n * max(abs(fx), abs(fy))
            flow_m += n * (abs(bm) + abs(x * fy) + abs(y * fx))
        p = t.get('passive')
        if p and len(p) >= 2:
            F[1] += p[0]
            Mz += p[1] * t.get('passive_lf', 1.0) * p[0]
            flow_f += abs(p[0])
            flow_m += abs(p[1] * t.get('passive_lf', 1.0) * p[0])
        if cs:
            F[0] += capsoil_sign * cs.get('FX', 0.0)
            F[1] += capsoil_sign * cs.get('FY', 0.0)
            m = cs.get('MZ', cs.get('POS', 0.0) * csl * cs.get('FY', 0.0))
            Mz += capsoil_sign * m
            flow_f += max(abs(cs.get('FX', 0.0)), abs(cs.get('FY', 0.0)))
            flow_m += abs(m)
        rf = [load[0] - F[0], load[1] - F[1]]
        rm = [load[2] - Mz]
        LF, LM = load[:2], load[2:3]
    else:
        if len(load) < 6 or any(len(v) < 6 for v in piles.values()):
            return None
        F, M = [0.0] * 3, [0.0] * 3
        rmax = 0.0
        flow_f = flow_m = 0.0
        for g, (fx, fy, fz, mx, my, mz) in piles.items():
            x, y, z, _ = heads[g]
            x, y, z = x * lf, y * lf, z * lf
            F = [F[0] + fx, F[1] + fy, F[2] + fz]
            M = [M[0] + mx + y * fz - z * fy, M[1] + my + z * fx - x * fz,
                 M[2] + mz + x * fy - y * fx]
            rmax = max(rmax, math.sqrt(x * x + y * y + z * z))
            flow_f += max(abs(fx), abs(fy), abs(fz))
            flow_m += max(abs(mx) + abs(y * fz) + abs(z * fy), abs(my) + abs(z * fx) + abs(x * fz),
                          abs(mz) + abs(x * fy) + abs(y * fx))
        p = t.get('passive')
        if p and len(p) >= 3:
            # magnitudes with the signs of the movement the soil resists (see above)
            disp = t.get('disp') or [0.0] * 6
            if passive_signs:
                py, pz = passive_signs[0] * p[0], passive_signs[1] * p[1]
            else:
                py = math.copysign(p[0], disp[1]) if len(disp) > 1 else p[0]
                pz = math.copysign(p[1], disp[2]) if len(disp) > 2 else p[1]
            x = p[2] * t.get('passive_lf', 1.0)
            F[1] += py
            F[2] += pz
            M[1] += -x * pz
            M[2] += x * py
            flow_f += max(abs(py), abs(pz))
            flow_m += max(abs(x * pz), abs(x * py))
        if cs:
            f = [capsoil_sign * cs.get(q, 0.0) for q in ('FX', 'FY', 'FZ')]
            if any(q in cs for q in ('MX', 'MY', 'MZ')):
                m = [capsoil_sign * cs.get(q, 0.0) for q in ('MX', 'MY', 'MZ')]
            else:
                x = cs.get('POS', 0.0) * csl
                m = [0.0, -x * f[2], x * f[1]]
            F = [F[i] + f[i] for i in range(3)]
            M = [M[i] + m[i] for i in range(3)]
            flow_f += max(abs(v) for v in f)
            flow_m += max(abs(v) for v in m)
        rf = [load[i] - F[i] for i in range(3)]
        rm = [load[3 + i] - M[i] for i in range(3)]
        LF, LM = load[:3], load[3:6]
    lf_max = max(abs(v) for v in LF)
    if lf_max == 0:
        lm = max(abs(v) for v in LM)
        lf_max = max([lm / max(rmax, 12.0 if lf == 12.0 else 1.0),
                      4.448222e-3 if si else 1.0] +
                     [abs(v) for pl in piles.values() for v in pl[:len(LF)]])
    lm_ref = max(abs(v) for v in LM) + lf_max * max(rmax, lf)
    af, am = max(abs(v) for v in rf), max(abs(v) for v in rm)
    # The band's measure: the residuals over the forces and moments that flow through the cap,
    # the load's and the piles' and the cap's soil's (a load of no size, or a soil movement
    # with none, is measured against the forces it sets up in the piles), the forces at
    # least the moments over a lever (the largest head distance, at least 1 ft or 1 m) and
    # 1 lb (4.448E-3 kN), the moments at least the forces times the lever.
    lever = max(rmax, 1.0 if si else 12.0)
    mflow = max([abs(v) for v in LM] + [flow_m])
    fs = max([abs(v) for v in LF] + [flow_f, mflow / lever, 4.448222e-3 if si else 1.0])
    ms = max(mflow, fs * lever)
    return [af / lf_max, am / lm_ref, af, am, af / fs, am / ms]


def balance(t, heads, lf, ndim, si, springs, moving):
    """The equilibrium of one analysis's tables: (imbalance, note). A cap on soil springs is
    checked only when its soil reaction is printed ('cap springs' otherwise). When the soil
    moves, the 3-D passive force acts against the cap's movement relative to the soil, whose
    sign the tables do not give: it is taken from the balance, and the note says so when that
    is not the sign of the cap's movement. The note also says when the cap soil table balances
    better with its signs reversed."""
    if springs and not t.get('capsoil'):
        return 'cap springs', None
    e = equilibrium(t, heads, lf, ndim, si)
    if e is None:
        return None, None
    notes = []
    p = t.get('passive')
    if moving and ndim == 3 and p and len(p) >= 3 and (p[0] or p[1]):
        best = min(((equilibrium(t, heads, lf, ndim, si, passive_signs=(sy, sz)), (sy, sz))
                    for sy in (1.0, -1.0) for sz in (1.0, -1.0)), key=lambda c: max(c[0][:2]))
        if max(best[0][:2]) < max(e[:2]):
            e = best[0]
            notes.append('passive force along %+d Y, %+d Z (from the balance; soil moves)'
                         % best[1])
    if t.get('capsoil'):
        r = equilibrium(t, heads, lf, ndim, si, capsoil_sign=-1.0)
        if r and max(r[:2]) < max(e[:2]):
            notes.append('cap soil table balances better with its signs reversed: %.3g'
                         % max(r[:2]))
    return e, '; '.join(notes) or None


def band_measure(e):
    """The figure a completed analysis is judged by against the equilibrium band: the larger
    of its force and moment residuals over the forces and moments that flow through the cap
    (the load's, the pile heads' and the cap soil's: equilibrium's last two entries)."""
    return max(e[4:6]) if isinstance(e, list) and len(e) >= 6 else None
