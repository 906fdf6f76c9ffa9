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
# Soils written for issue 42: soft clay c 400 psf at the ground to 1200 psf at 120 ft, stiff
# clay without free water c 2000 to 3000 psf (E50 0.007 to 0.005, 120 to 125 pcf), as
# (criterion, thickness ft, values); weak rock.
SOFT_CLAY_120 = (1, 120.0, [[50.0, 400.0, 0, 0, 0, 0.02, 0, 0, 0],
                            [55.0, 1200.0, 0, 0, 0, 0.01, 0, 0, 0]])
STIFF_CLAY_120 = (3, 120.0, [[120.0, 2000.0, 0, 0, 0, 0.007, 0, 0, 0],
                             [125.0, 3000.0, 0, 0, 0, 0.005, 0, 0, 0]])
WEAK_ROCK = [[135.0, 1000.0, 0, 0, 100000.0, 0.0005, 50.0, 4000.0, 40000.0]] * 2
