"""What the families and the sampler share: the load steps, soils written out, a grid of
piles and a load in kips for a title."""


STEPS = [1.0, 0.5, 0.25, 0.1, 0.05, 0.02]
SOFT_CLAY_600 = [[55.0, 600.0, 0, 0, 0, 0.02, 0, 0, 0]] * 2
STIFF_CLAY = [[120.0, 2000.0, 0, 0, 0, 0.005, 0, 0, 0], [125.0, 3000.0, 0, 0, 0, 0.005, 0, 0, 0]]
STIFF_CLAY_K = [[120.0, 2000.0, 0, 500.0, 0, 0.005, 0, 0, 0],
                [125.0, 3000.0, 0, 500.0, 0, 0.005, 0, 0, 0]]
SAND = [[115.0, 0, 34.0, 90.0, 0, 0, 0, 0, 0]] * 2
ELASTIC150 = [[110.0, 0, 0, 150.0, 0, 0, 0, 800.0, 20000.0]] * 2


def grid(ny, nz, sy, sz):
    return [((j - (ny - 1) / 2) * sy, (i - (nz - 1) / 2) * sz, 0.0, 90.0)
            for i in range(nz) for j in range(ny)]


def kips(v):
    return ('%g' % (v / 1000.0)).replace('-', 'MINUS ')
