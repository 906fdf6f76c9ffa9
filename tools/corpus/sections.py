"""Cross sections of piles: properties worked out in US units, converted by the writer."""
import math

from .units import sig


G_STEEL, E_STEEL, FY_STEEL = 11.2e6, 29.0e6, 50000.0


def pipe(D, t):
    d = D - 2 * t
    A = math.pi / 4 * (D ** 2 - d ** 2)
    I = math.pi / 64 * (D ** 4 - d ** 4)
    Z = (D ** 3 - d ** 3) / 6
    return dict(name=('PIPE {} X {}', (D, t)), shape=1, dims=[D, d, 0, 0, 0, 0, 0, 0],
                G=G_STEEL, A=A, Iz=I, Iy=I, GJ=G_STEEL * 2 * I, Mn=FY_STEEL * Z,
                Vn=0.6 * FY_STEEL * A / 2, E=E_STEEL, fam=0, wall=t, extdia=1, name2='NONE')


# HP shapes: depth, flange width, flange and web thickness, area, Ix, Iy, J, Zx
HP = {
    'HP10X42': (9.70, 10.1, 0.420, 0.415, 12.4, 210.0, 71.7, 0.81, 48.3),
    'HP12X53': (11.8, 12.0, 0.435, 0.435, 15.5, 393.0, 127.0, 1.12, 74.0),
    'HP14X73': (13.6, 14.6, 0.505, 0.505, 21.4, 729.0, 261.0, 2.01, 118.0),
    'HP14X89': (13.8, 14.7, 0.615, 0.615, 26.1, 904.0, 326.0, 3.59, 146.0),
}


def hpile(name):
    d, bf, tf, tw, A, Ix, Iy, J, Zx = HP[name]
    return dict(name=name, shape=4, dims=[bf, 0, bf, d, 0, 0, tf, tw], G=G_STEEL, A=A,
                Iz=Ix, Iy=Iy, GJ=G_STEEL * J, Mn=FY_STEEL * Zx, Vn=0.6 * FY_STEEL * d * tw,
                E=E_STEEL, fam=3, wall=0.0, extdia=0, name2=name)


def concrete_square(b, fc=5000.0):
    E = 57000 * math.sqrt(fc)
    return dict(name=('PRESTRESSED SQUARE {}', (b,)), shape=0, dims=[b, 0, 0, 0, 0, 0, 0, 0],
                G=E / 2.4, A=b * b, Iz=b ** 4 / 12, Iy=b ** 4 / 12, GJ=E / 2.4 * 0.1406 * b ** 4,
                Mn=0.16 * fc * b ** 3, Vn=4 * math.sqrt(fc) * 0.8 * b * b, E=E, fam=0,
                wall=0.0, extdia=0, name2='NONE')


def concrete_round(D, fc=4000.0, label='DRILLED SHAFT'):
    E = 57000 * math.sqrt(fc)
    A = math.pi * D * D / 4
    I = math.pi * D ** 4 / 64
    return dict(name=(label + ' {}', (D,)), shape=0, dims=[D, 0, 0, 0, 0, 0, 0, 0],
                G=E / 2.4, A=A, Iz=I, Iy=I, GJ=E / 2.4 * 2 * I, Mn=0.12 * fc * D ** 3,
                Vn=3.2 * math.sqrt(fc) * 0.8 * A, E=E, fam=0, wall=0.0, extdia=1,
                name2='NONE')


def timber_tapered(butt, tip):
    """A round timber pile tapering from its butt to its tip (values at both ends)."""
    E, G = 1.5e6, 0.1e6

    def vals(D):
        A = math.pi * D * D / 4
        I = math.pi * D ** 4 / 64
        return [G, A, I, I, 0.0, G * 2 * I, 2400 * math.pi * D ** 3 / 32, 180 * A, E, 0.0]

    top = vals(butt)
    s = dict(name=('TIMBER {}-{}', (butt, tip)), shape=0, dims=[butt, 0, 0, 0, 0, 0, 0, 0],
             G=top[0], A=top[1], Iz=top[2], Iy=top[3], GJ=top[5], Mn=top[6], Vn=top[7],
             E=top[8], fam=0, wall=0.0, extdia=1, name2='NONE')
    s['taper'] = ([tip, 0, 0, 0, 0, 0, 0, 0], vals(tip))
    return s


# Lateral and vertical service loads per pile (lb) that a designer would give each section.
SECTIONS = {
    'pipe16': (lambda: pipe(16.0, 0.5), 20000.0, 150000.0),
    'pipe24': (lambda: pipe(24.0, 0.5), 40000.0, 250000.0),
    'pipe12': (lambda: pipe(12.75, 0.375), 12000.0, 100000.0),
    'hp12': (lambda: hpile('HP12X53'), 14000.0, 120000.0),
    'hp14': (lambda: hpile('HP14X73'), 20000.0, 150000.0),
    'hp14x89': (lambda: hpile('HP14X89'), 24000.0, 180000.0),
    'sq14': (lambda: concrete_square(14.0), 15000.0, 120000.0),
    'sq18': (lambda: concrete_square(18.0), 25000.0, 180000.0),
    'shaft30': (lambda: concrete_round(30.0), 60000.0, 400000.0),
    'shaft36': (lambda: concrete_round(36.0), 80000.0, 500000.0),
    'round18': (lambda: concrete_round(18.0, 5000.0, 'CONCRETE ROUND'), 20000.0, 150000.0),
    'bored600': (lambda: concrete_round(600.0 / 25.4, label='BORED PILE'), 45000.0, 300000.0),
}


def section_name(u, name):
    """A cross section's name with its dimensions in the file's units: a catalogue name as it
    stands, else a template and the dimensions in inches."""
    if isinstance(name, str):
        return name
    template, dims = name
    vals = ['%g' % (sig(u.dim(d), 3) if u.si else d) for d in dims]
    return template.format(*vals) + (' MM' if u.si else ' IN')


def section_values(u, s):
    """The 8 dimensions and the 10 values of record 4 of a cross section in the file's units."""
    dims = [u.dim(v) for v in s['dims']]
    vals = [u.psi(s['G']), u.area(s['A']), u.inertia(s['Iz']), u.inertia(s['Iy']), 0.0,
            u.ei(s['GJ']), u.moment(s['Mn']), u.force(s['Vn']), u.psi(s['E']), 0.0]
    return dims, vals
