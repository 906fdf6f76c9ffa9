"""The families of issue 58 (gen --families issue58): flexible caps analysed as plates (the
bundled plate example's 2 x 2 group in sand and its 9 ft square cap), on meshes whose nodes
sit at the piles and on meshes whose elements hold the piles inside them, for every element
type with the Gauss rules that serve it, from a thick cap to a thin one. Each input comes
with its plate model file (plan key 'fem')."""
from ..example import Example
from ..units import fnum

# The cap: 108 in square about the cap origin, concrete of 3.6E6 psi and Poisson's ratio 0.2;
# the piles at Y, Z = +-27 in, in the order of the example's rows.
HALF = 54.0
PILES = [(-27.0, -27.0), (-27.0, 27.0), (27.0, -27.0), (27.0, 27.0)]
# (plan name, load record of the input (9 values), point load of the plate: u along Z,
# v along Y, w up, dw/dx = -(rotation about Y), dw/dy = rotation about Z, drilling)
LOADS = [('V400k_Y40k', [400000.0, 40000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0],
          [0.0, 40000.0, -400000.0, 0.0, 0.0, 0.0]),
         ('V400k_Z40k_MY2E6', [400000.0, 0.0, 0.0, 40000.0, 2.0e6, 0.0, 0.0, 0.0, 0.0],
          [40000.0, 0.0, -400000.0, -2.0e6, 0.0, 0.0])]
# (element nodes, Gauss points, divisions along x and along y): with 4 x 4 divisions the piles
# sit at corner nodes, with 2 x 4 at mid-side nodes of 8-node elements, with 2 x 2 at the
# centres of the elements (the centre node of a 9-node element), with 6 x 6 at the centres of
# smaller 8-node elements, with 3 x 3 inside the elements off their centres.
MESHES = [(8, 2, 2, 2), (8, 2, 3, 3), (8, 2, 4, 4), (8, 2, 2, 4), (8, 2, 6, 6), (8, 3, 2, 2),
          (8, 3, 3, 3), (4, 2, 2, 2), (4, 2, 3, 3), (4, 2, 4, 4), (9, 3, 2, 2), (9, 3, 3, 3)]
THICK = [12.0, 18.0, 24.0, 36.0]   # in
# Rules that leave the plate zero-energy modes, which the check of the plate model refuses:
# one point for every element type, two for 9-node elements and for a plate of one 8-node
# element (on the 36 in cap under the example's load).
REFUSED = [(4, 1, 4), (4, 1, 8), (8, 1, 4), (9, 1, 2), (9, 2, 2), (9, 2, 4), (8, 2, 1)]


def grid(nnode, nx, ny):
    """The points of the node grid along x and y (corners and mid-sides; the mid-sides of
    8-node elements lie on a line of corners)."""
    return (nx if nnode == 4 else 2 * nx), (ny if nnode == 4 else 2 * ny)


def mesh(nnode, nx, ny):
    """Node coordinates [(x, y)] and element node lists (corners counter-clockwise, then the
    mid-sides, then the centre) of nx x ny elements over the cap."""
    gx, gy = grid(nnode, nx, ny)
    at, xy = {}, []
    for j in range(gy + 1):
        for i in range(gx + 1):
            if nnode == 8 and i % 2 == 1 and j % 2 == 1:
                continue
            xy.append((-HALF + 2 * HALF * i / gx, -HALF + 2 * HALF * j / gy))
            at[(i, j)] = len(xy)
    elems = []
    for r in range(ny):
        for c in range(nx):
            if nnode == 4:
                elems.append([at[(c, r)], at[(c + 1, r)], at[(c + 1, r + 1)], at[(c, r + 1)]])
                continue
            i, j = 2 * c, 2 * r
            e = [at[(i, j)], at[(i + 2, j)], at[(i + 2, j + 2)], at[(i, j + 2)],
                 at[(i + 1, j)], at[(i + 2, j + 1)], at[(i + 1, j + 2)], at[(i, j + 1)]]
            if nnode == 9:
                e.append(at[(i + 1, j + 1)])
            elems.append(e)
    return xy, elems


def piles_at(nnode, nx, ny):
    """Where the piles stand in the mesh: 'nodes' (at nodes of it), 'centres' (at the centres
    of elements without a centre node) or 'inside' (elsewhere inside elements)."""
    gx, gy = grid(nnode, nx, ny)
    i, j = (PILES[0][0] + HALF) * gx / (2 * HALF), (PILES[0][1] + HALF) * gy / (2 * HALF)
    if i != int(i) or j != int(j):
        return 'inside'
    return 'centres' if nnode == 8 and i % 2 == 1 and j % 2 == 1 else 'nodes'


def plate_model(nnode, ngaus, nx, ny, thick, load, title):
    """The plate model file of the cap: the mesh, the concrete, the load at the origin and
    the four piles (the example's stepping: increments of 0.25 to 1, at least 0.01)."""
    xy, elems = mesh(nnode, nx, ny)
    out = [title[:72],
           '%d %d 1 %d %d 0 0 0 0 0 1 0 0 0 4 1' % (len(xy), len(elems), nnode, ngaus),
           '0.25 0.0 1.0 0.01 50 0.001']
    for k, e in enumerate(elems, 1):
        out.append('%d %d 1 %s' % (k, k, ' '.join(str(v) for v in e)))
    for k, (x, y) in enumerate(xy, 1):
        out.append('%d %d %s %s' % (k, k, fnum(x), fnum(y)))
    out.append('1 3.6E6 0.2 %s' % fnum(thick))
    out.append('0.0 0.0 ' + ' '.join(fnum(v) for v in load))
    out += ['%s %s' % (fnum(x), fnum(y)) for x, y in PILES]
    return '\n'.join(out) + '\n'


def issue58_families():
    """The plate caps: (file stem, plan) with the input's text, its plate model and its tags."""
    ex = Example('group2x2_plate_us')
    items = []
    for thick in THICK:
        for nnode, ngaus, nx, ny in MESHES:
            for lname, rec, pload in LOADS:
                where = piles_at(nnode, nx, ny)
                stem = 'p_plate2x2_t%g_q%d_g%d_%dx%d_%s_%s' % (thick, nnode, ngaus, nx, ny, where,
                                                            lname)
                title = 'PLATE CAP %g IN, %d X %d %d-NODE ELEMENTS, NGAUS %d, PILES AT %s' % (
                    thick, nx, ny, nnode, ngaus, where.upper())
                text = ex.text(title, loads=[rec], case_name=lname.replace('_', ' '))
                tags = ex.tags('i58_plate_piles_' + where, '%d-node NGAUS %d, %g in' % (
                    nnode, ngaus, thick), 1.0, ex.tolpile, 'vertlat')
                items.append((stem, dict(name=stem, text=text, tags=tags, fem=plate_model(
                    nnode, ngaus, nx, ny, thick, pload, title))))
    lname, rec, pload = LOADS[0]
    for nnode, ngaus, n in REFUSED:
        stem = 'p_plate2x2_t36_q%d_g%d_%dx%d_refused_%s' % (nnode, ngaus, n, n, lname)
        title = 'PLATE CAP 36 IN, %d X %d %d-NODE ELEMENTS, NGAUS %d: A RULE THAT DOES NOT SERVE' % (
            n, n, nnode, ngaus)
        text = ex.text(title, loads=[rec], case_name=lname.replace('_', ' '))
        tags = ex.tags('i58_plate_rule_refused', '%d-node NGAUS %d' % (nnode, ngaus), 1.0,
                       ex.tolpile, 'vertlat')
        items.append((stem, dict(name=stem, text=text, tags=tags,
                                 fem=plate_model(nnode, ngaus, n, n, 36.0, pload, title))))
    return items
