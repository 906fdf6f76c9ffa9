"""Soil layers of each p-y criterion: values a designer would give, in US units, and their
row in the file's units."""


CRITERIA = {1: 'soft clay', 2: 'stiff clay with free water', 3: 'stiff clay without free water',
            4: 'sand', 5: 'user p-y curves', 6: 'vuggy limestone', 7: 'silt', 8: 'API sand',
            9: 'weak rock', 10: 'stiff clay with initial k', 11: 'liquefied sand',
            12: 'elastic subgrade', 13: 'soft clay with J', 14: 'modified soft clay with k'}


def soil_values(crit, rnd, depth_ft=0.0):
    """Top and bottom rows (9 values each, US units) of a layer of this criterion."""
    r = rnd.uniform
    g = 0.0
    top = [0.0] * 9
    if crit in (1, 13, 14):
        c = round(r(250, 800), -1)
        e50 = rnd.choice([0.02, 0.01])
        g = rnd.choice([55.0, 60.0, 100.0, 105.0])
        top[:] = [g, c, 0, 0, 0, e50, 0, 0, 0]
        if crit in (13, 14):
            top[6] = rnd.choice([0.25, 0.5])
        if crit == 14:
            top[3] = rnd.choice([30.0, 50.0, 100.0])
        bot = list(top)
        bot[1] = round(c * r(1.2, 1.8), -1)
    elif crit in (2, 3, 10):
        c = round(r(1000, 4000), -2)
        e50 = 0.007 if c < 2000 else (0.005 if c < 4000 else 0.004)
        g = 60.0 if crit == 2 else rnd.choice([115.0, 120.0, 125.0])
        top[:] = [g, c, 0, 0, 0, e50, 0, 0, 0]
        if crit == 2:
            top[3] = 500.0 if c < 2000 else (1000.0 if c < 4000 else 2000.0)
        if crit == 10:
            top[3] = rnd.choice([400.0, 500.0, 1000.0])
        bot = list(top)
        bot[1] = round(c * r(1.0, 1.5), -2)
    elif crit in (4, 8):
        phi = round(r(30, 38))
        wet = rnd.random() < 0.5
        g = rnd.choice([55.0, 60.0, 65.0]) if wet else rnd.choice([110.0, 115.0, 120.0])
        k = (20.0 if phi < 32 else 60.0 if phi < 36 else 125.0) if wet else \
            (25.0 if phi < 32 else 90.0 if phi < 36 else 225.0)
        top[:] = [g, 0, phi, k, 0, 0, 0, 0, 0]
        bot = list(top)
    elif crit == 7:
        top[:] = [rnd.choice([100.0, 110.0]), round(r(200, 600), -1), round(r(20, 28)),
                  rnd.choice([50.0, 100.0]), 0, 0.01, 0, 0, 0]
        bot = list(top)
    elif crit == 6:
        top[:] = [135.0, round(r(1000, 3000), -2), 0, 0, 0, 0, 0, 6000.0, 60000.0]
        bot = list(top)
    elif crit == 9:
        qu = round(r(500, 1500), -1)
        top[:] = [135.0, qu, 0, 0, round(r(50000, 200000), -3), rnd.choice([0.0005, 0.0001]),
                  round(r(30, 70)), 4000.0, 40000.0]
        bot = list(top)
    elif crit == 11:
        top[:] = [55.0, 0, 0, 0, 0, 0, 0, 200.0, 0]
        bot = list(top)
    elif crit == 12:
        k = rnd.choice([50.0, 100.0, 150.0, 300.0])
        top[:] = [110.0, rnd.choice([0.0, 0.0, 3000.0]), 0, k, 0, 0, 0, 800.0, 20000.0]
        bot = list(top)
    elif crit == 5:
        top[:] = [110.0, 1000.0, 30.0, 0, 0, 0.007, 0, 0, 0]
        bot = list(top)
    else:
        raise ValueError(crit)
    return top, bot


def soil_row(u, crit, v):
    """One row of layer values (US units, as soil_values gives them) in the file's units."""
    strength = u.psi(v[1]) if crit in (6, 9) else u.coh(v[1])
    return [u.gamma(v[0]), strength, v[2], u.k(v[3]), u.psi(v[4]), v[5], v[6], u.coh(v[7]),
            u.coh(v[8])]
