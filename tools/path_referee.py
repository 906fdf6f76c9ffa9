#!/usr/bin/env python3
"""An independent check of a pile answer on springs that fall past their peak.

A single elastic pile as a finite-difference beam on secant p-y springs, followed up from
zero in small steps of the soil movement (or of the head load), each step's pile solution
starting from the shape of the step before: the loading path. The springs are the p-y
curves the engine prints for the model (Table N of the echo); the tool asks the engine for
them at every node depth of the row, with its own set of deflections.

  python3 tools/path_referee.py --host build/dev/torva MODEL.dat [options]

The head: `--head spring` a head free to move sideways with the rotational spring
`--krot` (lb-in/rad; 0 a free head) and no lateral load; `--head fixed` the rotation held at
zero, free to move sideways; `--head held` the head held at zero. The soil movement of the
model's last section is scaled by `--scales`. Prints, at each requested scale, the head
deflection and moment, and the springs in the order they pass their peak.

  python3 tools/path_referee.py --host build/dev/torva --cap MODEL.dat [--scales ...]

`--cap`: the rigid cap of a 2-D model (US units) on its rows, its X (axial), Y and rotation
about Z found by Newton at each step of the load fraction, which scales the cap's load and
the soil movement alike. Each row's pile head moves with the cap at its position and batter;
its lateral response is the beam above (the head fixed, pinned or on its spring as the row
is connected, the axial force in the beam), its axial force the row's generated
load-settlement curve that the echo prints (Table H, times AXFAC). Every pile starts from its
own shape of the last step; a step that carries springs past their peak is halved
(`--cuts`). The rows and their connections are read from the model; the cross section (one,
elastic), the concentrated load at the origin of the first load case, the soil movement
(Table J2) and the load-settlement curves from its echo. Prints, at each fraction, the cap's
displacements, each row's head forces and the springs in the order they pass their peak
(depths along the pile from its head).

Python standard library only.
"""
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Sets of deflections (a printed curve holds at most 25 points), taken together.
DEFL2 = [0.0005, 0.0015, 0.003, 0.006, 0.008, 0.012, 0.016, 0.025, 0.035, 0.045, 0.054, 0.0574,
         0.058, 0.062, 0.085, 0.125, 0.175, 0.25, 0.35, 0.5, 0.7, 0.9, 1.15, 1.5, 1.9]
DEFL3 = [1e-6, 3e-6, 1e-5, 3e-5, 6e-5, 1e-4, 2e-4, 3e-4, 4e-4, 7e-4, 0.0012, 0.0025, 0.0035,
         0.005, 0.007, 0.0105, 0.014, 0.018, 0.022, 0.028, 0.033, 0.038, 0.043, 0.048, 0.052]
DEFL4 = [0.056, 0.0572, 0.0578, 0.06, 0.065, 0.075, 0.09, 0.11, 0.135, 0.16, 0.19, 0.225, 0.275,
         0.325, 0.375, 0.45, 0.55, 0.65, 0.75, 0.85, 0.95, 1.05, 1.1, 1.2, 1.4]
# The cap mode reads one set more, between the small deflections of the others: a clay curve
# rises steeply from its origin, and where the pile crosses the moving soil the chords
# between the points of four sets put the cap's rotation 7E-5 off the engine's.
DEFL5 = [2e-6, 5e-6, 2e-5, 4.5e-5, 8e-5, 1.5e-4, 2.5e-4, 3.5e-4, 5.5e-4, 8.5e-4, 0.0011, 0.00135,
         0.00175, 0.00225, 0.00275, 0.0045, 0.0055, 0.0065, 0.0075, 0.009, 0.011, 0.013, 0.0145,
         0.0175, 0.0225]
DEFL = [0.0, 0.001, 0.002, 0.004, 0.0096, 0.02, 0.03, 0.04, 0.05, 0.0575, 0.0577, 0.07, 0.1, 0.15,
        0.2, 0.3, 0.4, 0.6, 0.8, 1.0, 1.3, 1.7, 2.2, 3.0, 5.0]


def sections(lines):
    return {l.strip(): i for i, l in enumerate(lines) if re.match(r'^[A-Z][A-Z -]+$', l.strip())}


def printed_curves(host, model, row, depths, work, defl):
    """The engine's curves of `row` at `depths` (ft): {depth: [(y, p), ...]}."""
    lines = open(model).read().split('\n')
    ctl = lines[3].split()
    ctl[10] = '1'
    lines[3] = ' '.join(ctl)
    at = lines.index('ROWS WITH GENERATED LOAD-SETTLEMENT CURVES')
    req = ['REQUESTED P-Y CURVES', str(len(depths))]
    for d in depths:  # the curve at the head from just below it (none is printed at the top)
        req += [f'{row} {max(d, 1e-4)}', str(len(defl)), ' '.join(repr(v) for v in defl)]
    lines = lines[:at] + req + lines[at:]
    path = os.path.join(work, 'curves.dat')
    open(path, 'w').write('\n'.join(lines))
    subprocess.run([host, path], cwd=work, capture_output=True, text=True)
    echo = open(os.path.join(work, 'curves.echo')).read()
    curves = {}
    for blk in re.split(r'CURVE NUMBER\s+=', echo)[1:]:
        md = re.search(r'DEPTH BELOW ORIGIN\s*=\s*([-0-9.E+]+)', blk)
        if not md:
            continue
        d = float(md.group(1))
        pts = []
        after = re.split(r'\n\s*IN\s+LBS/IN\s*\n', blk, maxsplit=1)
        if len(after) < 2:
            continue
        for l in after[1].split('\n'):
            f = l.split()
            if len(f) != 2:
                if pts:
                    break
                continue
            try:
                pts.append((float(f[0]), float(f[1])))
            except ValueError:
                break
        if pts:
            curves[round(d, 3)] = pts
    return curves


def movement_at(profile, d):
    """The soil movement of the (depth, movement) profile at depth d, linear between its
    points and held beyond its ends; 0 without a profile."""
    if not profile:
        return 0.0
    if d <= profile[0][0]:
        return profile[0][1]
    for (d0, m0), (d1, m1) in zip(profile, profile[1:]):
        if d <= d1:
            return m0 + (m1 - m0) * (d - d0) / (d1 - d0)
    return profile[-1][1]


def p_of(curve, y):
    if y <= 0.0:
        return 0.0
    for (y0, p0), (y1, p1) in zip(curve, curve[1:]):
        if y <= y1:
            return p0 + (p1 - p0) * (y - y0) / (y1 - y0)
    return curve[-1][1]


def peak_of(curve):
    """The deflection past which the curve falls (None when it never falls)."""
    best = 0.0
    for (y0, p0), (y1, p1) in zip(curve, curve[1:]):
        best = max(best, p0)
        if p1 < best - 1e-9 * abs(best):
            return y0
    return None


class Pile:
    def __init__(self, n, h, EI, curves, sm):
        self.n, self.h, self.EI, self.curves, self.sm = n, h, EI, curves, sm
        self.P = 0.0

    def springs(self, y, scale):
        """Secant moduli and movement loads of the shape y (index i + 1 is node i)."""
        Es, q = [], []
        for i in range(self.n + 1):
            s = self.sm[i] * scale
            r = abs(y[i + 1] - s)
            c = self.curves[i]
            if c is None:
                Es.append(0.0)
            elif r < 1e-7:
                Es.append(p_of(c, 1e-7) / 1e-7)
            else:
                Es.append(p_of(c, r) / r)
            q.append(Es[-1] * s)
        return Es, q

    def solve(self, yt, S, Es, q, cond=None):
        """The shape for the head deflection yt and the springs Es, q. The head's second
        condition `cond`: None the slope (y_1 - y_-1) / 2h = -S; ('pin',) zero curvature;
        ('spring', K) EI y'' = K (y' + S) at the head (S minus the cap's rotation). The pile's
        axial force P (compression positive) enters as P y'' in the beam and in the tip shear."""
        n, h, EI, P = self.n, self.h, self.EI, self.P
        N = n + 4  # unknowns y_-1 .. y_n+2 at index 0 .. n+3
        A = [[0.0] * N for _ in range(N)]
        b = [0.0] * N
        A[0][1] = 1.0
        b[0] = yt  # y_0 = yt
        if cond is None:
            A[1][0], A[1][2] = -1.0, 1.0
            b[1] = -2.0 * h * S  # (y_1 - y_-1) / 2h = -S
        elif cond[0] == 'pin':
            A[1][0], A[1][1], A[1][2] = 1.0, -2.0, 1.0
        else:  # EI (y_-1 - 2 y_0 + y_1) / h^2 = K ((y_1 - y_-1) / 2h + S)
            K = cond[1]
            A[1][0] = EI / h ** 2 + K / (2.0 * h)
            A[1][1] = -2.0 * EI / h ** 2
            A[1][2] = EI / h ** 2 - K / (2.0 * h)
            b[1] = K * S
        for i in range(1, n + 1):
            r = i + 1
            for k, c in zip(range(-2, 3), (1.0, -4.0, 6.0, -4.0, 1.0)):
                j = i + k + 1
                if 0 <= j < N:
                    A[r][j] += c * EI
            if P:
                A[r][i] += P * h * h
                A[r][i + 1] -= 2.0 * P * h * h
                A[r][i + 2] += P * h * h
            A[r][i + 1] += Es[i] * h ** 4
            b[r] = q[i] * h ** 4
        # tip: zero moment and zero shear
        A[n + 2][n], A[n + 2][n + 1], A[n + 2][n + 2] = 1.0, -2.0, 1.0
        A[n + 3][n - 1], A[n + 3][n], A[n + 3][n + 2], A[n + 3][n + 3] = -1.0, 2.0, -2.0, 1.0
        if P:
            A[n + 3][n] -= P * h * h / EI
            A[n + 3][n + 2] += P * h * h / EI
        return solve_dense(A, b)

    def close(self, yt, S, scale, y0, tol=1e-9, most=2000, cond=None):
        y = list(y0)
        for it in range(most):
            Es, q = self.springs(y, scale)
            yn = self.solve(yt, S, Es, q, cond)
            done = max(abs(a - c) for a, c in zip(yn[1:self.n + 2], y[1:self.n + 2])) < tol
            y = yn
            if done and it > 0:
                break
        else:
            raise RuntimeError('no closure')
        Es, q = self.springs(y, scale)
        h = self.h
        V = h * sum((0.5 if i in (0, self.n) else 1.0) * (Es[i] * y[i + 1] - q[i]) for i in range(self.n + 1))
        M = -self.EI * (y[0] - 2.0 * y[1] + y[2]) / h ** 2
        return y, V, M


def solve_dense(A, b):
    n = len(b)
    A = [row[:] for row in A]
    b = b[:]
    for k in range(n):
        p = max(range(k, min(n, k + 5)), key=lambda i: abs(A[i][k]))
        if p != k:
            A[k], A[p] = A[p], A[k]
            b[k], b[p] = b[p], b[k]
        for i in range(k + 1, min(n, k + 5)):
            f = A[i][k] / A[k][k]
            if f:
                for j in range(k, min(n, k + 7)):
                    A[i][j] -= f * A[k][j]
                b[i] -= f * b[k]
    x = [0.0] * n
    for i in range(n - 1, -1, -1):
        s = b[i] - sum(A[i][j] * x[j] for j in range(i + 1, min(n, i + 7)))
        x[i] = s / A[i][i]
    return x


def follow(pile, head, krot, scales, step):
    """Follows the movement scale up from zero; yields (scale, yt, S, V, M, broken)."""
    y = [0.0] * (pile.n + 4)
    yt = S = 0.0
    broken, order = set(), []
    s = 0.0
    out = []
    targets = sorted(scales)
    while targets:
        s = min(s + step, targets[0])
        # head unknowns by Newton on the head conditions, differences of the pile response
        def resid(a, b, y0):
            yy, V, M = pile.close(a, b, s, y0)
            if head == 'held':
                return yy, V, M, []
            if head == 'fixed':
                return yy, V, M, [V]
            return yy, V, M, [V, M + krot * b]
        def size(r):
            return sum((v if k == 0 else v / pile.h) ** 2 for k, v in enumerate(r))
        for _ in range(60):
            yy, V, M, r = resid(yt, S, y)
            if not r or max(abs(v) for v in r) < 1e-3:
                break
            d = 1e-5
            if head == 'fixed':
                _, V1, _, r1 = resid(yt + d, S, yy)
                dyt, dS = r[0] / ((r1[0] - r[0]) / d), 0.0
            else:
                _, _, _, ra = resid(yt + d, S, yy)
                _, _, _, rb = resid(yt, S + d * 1e-1, yy)
                J = [[(ra[0] - r[0]) / d, (rb[0] - r[0]) / (d * 1e-1)],
                     [(ra[1] - r[1]) / d, (rb[1] - r[1]) / (d * 1e-1)]]
                det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
                dyt = (J[1][1] * r[0] - J[0][1] * r[1]) / det
                dS = (-J[1][0] * r[0] + J[0][0] * r[1]) / det
            # The Newton step, halved until the head residual (the moment over a segment)
            # falls: near zero movement the springs' secants change fast.
            lam, m0 = 1.0, size(r)
            for _ in range(30):
                if size(resid(yt - lam * dyt, S - lam * dS, yy)[3]) < m0:
                    break
                lam *= 0.5
            yt -= lam * dyt
            S -= lam * dS
            y = yy
        else:
            # Near zero movement the closed shapes of the stiff first secants of clay depend
            # on where the closure starts: said, and the path goes on from the shape reached.
            print(f'note: the head conditions are met only to {r} at scale {s:.4f}', file=sys.stderr)
        y = yy
        for i in range(pile.n + 1):
            c = pile.curves[i]
            pk = peak_of(c) if c else None
            if pk is not None and i not in broken and abs(y[i + 1] - pile.sm[i] * s) > pk:
                broken.add(i)
                order.append((i, s))
        if abs(s - targets[0]) < 1e-12:
            out.append((s, yt, S, V, M, list(order)))
            targets.pop(0)
    return out


# ---------------------------------------------------------------------------------------------
# A rigid 2-D cap on rows of piles


def model_echo(host, model, work):
    """The input echo the engine writes for the model, as it stands."""
    path = os.path.join(work, 'model.dat')
    shutil.copy(model, path)
    subprocess.run([host, path], cwd=work, capture_output=True, text=True)
    return open(os.path.join(work, 'model.echo')).read()


def numbers(line):
    try:
        return [float(v) for v in line.split()]
    except ValueError:
        return None


def model_rows(model):
    """The 2-D rows of the input file: connection, piles, property, load-settlement curve,
    spring, AXFAC, head X and Y (in), batter (rad), ground above the head (in)."""
    lines = [l.strip() for l in open(model).read().split('\n')]
    ctl = lines[3].split()
    if ctl[1] != '2':
        raise SystemExit(f'{model}: the cap mode follows 2-D models (control record NDIM {ctl[1]})')
    at = lines.index('PILE GROUP ROWS') + 1
    rows = []
    for g in range(int(lines[at].split()[0])):
        r1, r2, r3 = (lines[at + 1 + 3 * g + k].split() for k in range(3))
        rows.append(dict(connect=int(r1[0]), npile=int(r1[1]), prop=int(r1[2]), pyset=int(r1[3]),
                         lsno=int(r1[4]), lsgno=int(r1[6]), spz=float(r2[0]), pmult=float(r2[2]),
                         ymult=float(r2[3]), axfac=float(r2[4]), x=12.0 * float(r3[0]),
                         y=12.0 * float(r3[1]), psi=math.radians(float(r3[2])),
                         freelen=12.0 * float(r3[3])))
    return rows


def echo_tables(echo):
    """From the input echo: the properties (increments, length in), the elastic section's EI,
    the generated load-settlement curves, the load at the origin, the soil movement, and
    whether the axial curves hold their end values."""
    L = echo.split('\n')
    if not any(re.search(r'UNITS SYSTEM\s*=\s*ENGL', l) for l in L):
        raise SystemExit('the cap mode reads US units (lb, in, ft)')
    props, sections, axial, load, move = {}, [], {}, None, []
    E = None
    for i, l in enumerate(L):
        if re.match(r'\s*PROP\s+SECTS\s+INC', l):
            for m in L[i + 1:]:
                f = numbers(m)
                if not f:
                    break
                props[int(f[0])] = (int(f[2]), 12.0 * f[4])
        elif re.search(r'YOUNG MODULUS\s*:', l):
            E = float(l.split(':')[1].split()[0])
        elif re.match(r'\s*SECT\s+DIAM,IN', l):
            for m in L[i + 1:]:
                f = numbers(m)
                if f is None or (not f and sections):
                    break
                if f:
                    sections.append(E * f[3])
        elif re.match(r'\s*CURVE\s+\d+\s+NUM OF POINTS', l):
            c = int(l.split()[1])
            pts = []
            for m in L[i + 3:]:
                f = numbers(m)
                if not f or len(f) != 2:
                    break
                pts.append((f[0], f[1]))
            axial[c] = pts
        elif 'EQUIVALENT CONCENTRATED LOAD AT ORIGIN' in l and load is None:
            for m in L[i + 1:i + 6]:
                f = numbers(m)
                if f and len(f) == 3:
                    load = f
                    break
        elif 'SOIL MOVEMENT DATA' in l:
            for m in L[i + 3:]:
                f = numbers(m)
                if not f or len(f) != 3:
                    break
                move.append((f[1], f[2]))
    extend = any('EXTEND INTERPOLATION FOR L-DP' in l for l in L)
    return props, sections, axial, load or [0.0, 0.0, 0.0], move, extend


def axial_force(curve, d, extend):
    """The head force of the load-settlement curve at the axial displacement d (compression
    and settlement positive), linear between the points; beyond its ends the end value
    (or 0 when the model does not extend the curves)."""
    if d == 0.0:
        return 0.0
    if d > curve[-1][0]:
        return curve[-1][1] if extend else 0.0
    if d < curve[0][0]:
        return curve[0][1] if extend else 0.0
    for (x0, p0), (x1, p1) in zip(curve, curve[1:]):
        if d <= x1:
            return p0 + (p1 - p0) * (d - x0) / (x1 - x0)
    return curve[-1][1]


class Row:
    """One row of the cap: its pile (a `Pile`), its place and batter, its axial curve."""

    def __init__(self, spec, pile, curve, extend):
        self.spec, self.pile, self.curve, self.extend = spec, pile, curve, extend
        self.c, self.s = math.cos(spec['psi']), math.sin(spec['psi'])

    def local(self, u):
        """The head's axial and lateral displacement and rotation for the cap's (X, Y, rotation
        about Z): the head moves by the cap's translation and its rotation about the origin."""
        dX = u[0] - self.spec['y'] * u[2]
        dY = u[1] + self.spec['x'] * u[2]
        return dX * self.c + dY * self.s, -dX * self.s + dY * self.c, u[2]

    def forces(self, u, scale, y0):
        """The forces of the row's piles on the cap's origin (X, Y, moment about Z), the
        pile's shape and its head values (axial force, lateral force, moment)."""
        ua, yt, st = self.local(u)
        sp = self.spec
        P = axial_force(self.curve, ua, self.extend) * sp['axfac']
        self.pile.P = P
        cond = (None if sp['connect'] == 2 else ('pin',) if sp['connect'] == 1
                else ('spring', sp['spz']))
        y, V, M = self.pile.close(yt, -st, scale, y0, cond=cond)
        if cond and cond[0] == 'pin':
            M = 0.0
        FX = P * self.c - V * self.s
        FY = P * self.s + V * self.c
        n = sp['npile']
        return [n * FX, n * FY, n * (M + sp['x'] * FY - sp['y'] * FX)], y, (P, V, M)


def cap_state(rows, u, scale, shapes):
    F = [0.0, 0.0, 0.0]
    ys, heads = [], []
    for row, y0 in zip(rows, shapes):
        f, y, hd = row.forces(u, scale, y0)
        F = [a + b for a, b in zip(F, f)]
        ys.append(y)
        heads.append(hd)
    return F, ys, heads


def solve3(J, r):
    """J x = r for 3 x 3 by Cramer's rule."""
    def det(m):
        return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    D = det(J)
    x = []
    for k in range(3):
        m = [row[:] for row in J]
        for i in range(3):
            m[i][k] = r[i]
        x.append(det(m) / D)
    return x


def follow_cap(rows, load, fracs, step, lever, tolf, hmin, tolu=1e-8):
    """Follows the load fraction up from zero (the cap load and the soil movement alike);
    at each fraction Newton on the cap's three freedoms, every pile starting from its shape
    of the last step (within the iteration, from its shape at the iterate). Yields at each
    asked fraction (fraction, cap (X, Y, rotation), heads per row, broken springs in order).
    A step that carries springs past their peak is halved down to hmin.
    A state is in balance when its forces are within tolf of the load (moments over the
    lever), or when Newton's correction of the cap is below tolu (in; the rotation times the
    lever)."""
    u = [0.0, 0.0, 0.0]
    shapes = [[0.0] * (r.pile.n + 4) for r in rows]
    broken, order, out = set(), [], []
    targets = sorted(fracs)
    done = 0.0
    h = step
    d = (1e-5, 1e-5, 1e-5 / lever)

    def size(R):
        return R[0] ** 2 + R[1] ** 2 + (R[2] / lever) ** 2

    while targets:
        s = min(done + h, targets[0])
        F, ys, heads = cap_state(rows, u, s, shapes)
        un, sh = list(u), ys
        ok = False
        J = None
        for it in range(60):
            R = [F[k] - s * load[k] for k in range(3)]
            if max(abs(R[0]), abs(R[1]), abs(R[2]) / lever) < tolf:
                ok = True
                break
            if J is None or it % 20 == 0:
                # The tangent by differences of the closed piles, each from its shape at
                # the iterate; between, the secant (Broyden) update of the steps taken: near
                # a clay spring whose deflection passes the soil's the tangent alone makes
                # Newton overshoot and swing.
                J = [[0.0] * 3 for _ in range(3)]
                for k in range(3):
                    up = list(un)
                    up[k] += d[k]
                    Fp = cap_state(rows, up, s, sh)[0]
                    for i in range(3):
                        J[i][k] = (Fp[i] - F[i]) / d[k]
            du = solve3(J, R)
            if os.environ.get('REFEREE_TRACE'):
                print(f'trace: fraction {s:.6f} iteration {it} residual {R} step {du}',
                      file=sys.stderr)
            if max(abs(du[0]), abs(du[1]), abs(du[2]) * lever) < tolu:
                # The correction is below what the closures of the piles resolve.
                ok = True
                break
            lam, m0 = 1.0, size(R)
            for _ in range(30):
                ut = [a - lam * b for a, b in zip(un, du)]
                Ft, yt_, ht = cap_state(rows, ut, s, sh)
                if size([Ft[k] - s * load[k] for k in range(3)]) < m0:
                    break
                lam *= 0.5
            dx = [-lam * v for v in du]
            dF = [a - b for a, b in zip(Ft, F)]
            w = [dx[0], dx[1], dx[2] * lever]
            ww = sum(v * v for v in w)
            if ww > 0.0:
                Jdx = [sum(J[i][k] * dx[k] for k in range(3)) for i in range(3)]
                for i in range(3):
                    for k in range(3):
                        J[i][k] += (dF[i] - Jdx[i]) * w[k] * (lever if k == 2 else 1.0) / ww
            un, F, sh, heads = ut, Ft, yt_, ht
        if not ok:
            if h > step / 64.0:
                h *= 0.5
                continue
            raise RuntimeError(f'no cap state in balance at load fraction {s:.5f}')
        new = []
        for g, (row, y) in enumerate(zip(rows, sh)):
            p = row.pile
            for i in range(p.n + 1):
                c = p.curves[i]
                pk = peak_of(c) if c else None
                if pk is not None and (g, i) not in broken and abs(y[i + 1] - p.sm[i] * s) > pk:
                    new.append((g, i, s))
        if new and h > hmin * (1.0 + 1e-9):
            # A step that carries springs past their peak is done again in halves: a longer
            # step lets a closure leap to a broken state before the loading gets there.
            h *= 0.5
            continue
        u, shapes, done = un, sh, s
        for g, i, x in new:
            broken.add((g, i))
            order.append((g, i, x))
        if h < step and not new:
            h = min(step, 2.0 * h)
        if abs(s - targets[0]) < 1e-12:
            out.append((s, list(u), heads, list(order)))
            targets.pop(0)
    return out


def cap_main(a, host, work):
    model = os.path.abspath(a.model)
    specs = model_rows(model)
    props, sections, axial, load, move, extend = echo_tables(model_echo(host, model, work))
    if a.movement:
        move = [tuple(map(float, p.split(':'))) for p in a.movement.split(',')]
    if a.ei is None and len(set(sections)) != 1:
        raise SystemExit('the model has more than one cross section: give --ei')
    EI = a.ei if a.ei is not None else sections[0]
    rows, known = [], {}
    for g, sp in enumerate(specs, start=1):
        if sp['lsno'] > 0:
            raise SystemExit(f'row {g}: the cap mode reads generated load-settlement curves only')
        n, L = props[sp['prop']]
        h = L / n
        # The X coordinates of the nodes (ft): where the curves and the movement are read.
        vert = [(sp['x'] + i * h * math.cos(sp['psi'])) / 12.0 for i in range(n + 1)]
        ground = (sp['x'] + sp['freelen']) / 12.0
        # Rows alike in their pile, soil and multipliers share their curves.
        key = (sp['prop'], sp['pyset'], sp['pmult'], sp['ymult'], sp['x'], sp['freelen'], sp['psi'])
        if key not in known:
            jobs = [(chunk, defl) for chunk in range(0, len(vert), 50)
                    for defl in (DEFL, DEFL2, DEFL3, DEFL4, DEFL5)]

            def one(k):
                sub = os.path.join(work, f'g{g}_{k}')
                os.makedirs(sub, exist_ok=True)
                chunk, defl = jobs[k]
                return printed_curves(host, model, g, vert[chunk:chunk + 50], sub, defl)
            curves = {}
            with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
                for got in pool.map(one, range(len(jobs))):
                    for dd, pts in got.items():
                        curves[dd] = sorted(set(curves.get(dd, []) + pts))
            known[key] = curves
        curves = known[key]
        # A node takes its spring only below the ground (the head at the ground has none).
        node_curves = [curves.get(round(max(v, 1e-4), 3)) if v - ground > 1e-6 / 12.0 else None
                       for v in vert]
        sm = [movement_at(move, v) * math.cos(sp['psi']) for v in vert]
        rows.append(Row(sp, Pile(n, h, EI, node_curves, sm), axial[sp['lsgno']], extend))
    lever = max([12.0] + [math.hypot(r.spec['x'], r.spec['y']) for r in rows])
    fscale = max([1.0] + [abs(v) for v in load[:2]] + [abs(load[2]) / lever])
    fracs = [float(s) for s in a.scales.split(',')]
    path = follow_cap(rows, load, fracs, a.step, lever, 1e-7 * fscale + 1e-3, a.step / 2 ** a.cuts)
    for s, u, heads, order in path:
        print(f'fraction {s:.3f}: cap X {u[0]:.5e} in, Y {u[1]:.5f} in, rotation {u[2]:.5e} rad')
        for g, (P, V, M) in enumerate(heads, start=1):
            print(f'  row {g}: head axial force {P:.5e} lb, lateral force {V:.5e} lb,'
                  f' moment {M:.5e} lb-in')
        brk = ', '.join(f'row {g + 1} {rows[g].pile.h * i / 12.0:g} ft at {x:.3f}'
                        for g, i, x in order)
        print(f'  springs past their peak: {brk or "none"}')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('model')
    ap.add_argument('--host', default='build/dev/torva')
    ap.add_argument('--cap', action='store_true',
                    help="the model's rigid 2-D cap on its rows, followed up in its load fraction")
    ap.add_argument('--row', type=int, default=1)
    ap.add_argument('--length', type=float, help='pile length, ft')
    ap.add_argument('--nseg', type=int)
    ap.add_argument('--ei', type=float, help='EI, lb-in2 (cap mode: read from the echo by default)')
    ap.add_argument('--head', choices=['spring', 'fixed', 'held'], default='spring')
    ap.add_argument('--krot', type=float, default=0.0, help='rotational spring at the head, lb-in/rad')
    ap.add_argument('--movement', help='depth:movement pairs (ft:in), linear between '
                    '(cap mode: Table J2 of the echo by default)')
    ap.add_argument('--scales', default='0.4,0.5,0.7,1.0')
    ap.add_argument('--step', type=float, default=0.005)
    ap.add_argument('--cuts', type=int, default=4,
                    help='cap mode: a step that breaks springs is halved up to this many times')
    a = ap.parse_args()
    if a.cap:
        work = tempfile.mkdtemp(prefix='referee')
        try:
            cap_main(a, os.path.abspath(a.host), work)
        finally:
            if not os.environ.get('REFEREE_KEEP'):
                shutil.rmtree(work, ignore_errors=True)
        return 0
    for need in ('length', 'nseg', 'ei', 'movement'):
        if getattr(a, need) is None:
            ap.error(f'--{need} is needed for a single pile')
    n, L = a.nseg, a.length
    h = L * 12.0 / n
    depths = [L * i / n for i in range(n + 1)]
    work = tempfile.mkdtemp(prefix='referee')
    curves = {}
    for chunk in range(0, len(depths), 50):
        for defl in (DEFL, DEFL2, DEFL3, DEFL4):
            got = printed_curves(os.path.abspath(a.host), os.path.abspath(a.model), a.row,
                                 depths[chunk:chunk + 50], work, defl)
            for d, pts in got.items():
                curves[d] = sorted(set(curves.get(d, []) + pts))
    if not os.environ.get('REFEREE_KEEP'): shutil.rmtree(work, ignore_errors=True)
    node_curves = [curves.get(round(max(d, 1e-4), 3)) for d in depths]
    # The engine gives a node at the ground surface no soil reaction (it prints none there):
    # the head's node at depth 0 has no spring.
    node_curves[0] = None
    mv = [tuple(map(float, p.split(':'))) for p in a.movement.split(',')]
    pile = Pile(n, h, a.ei, node_curves, [movement_at(mv, d) for d in depths])
    scales = [float(s) for s in a.scales.split(',')]
    for s, yt, S, V, M, order in follow(pile, a.head, a.krot, scales, a.step):
        brk = ', '.join(f'{depths[i]:g} ft at {x:.3f}' for i, x in order)
        print(f'scale {s:.3f}: head deflection {yt:.5f} in, rotation {S:.5e}, head moment {M:.5e} lb-in;'
              f' springs past their peak: {brk or "none"}')


if __name__ == '__main__':
    sys.exit(main())
