"""Values chosen in US customary units and written in the file's units; how a number is written."""
import math


def sig(x, n=4):
    """x rounded to n significant digits (as a designer writes a converted value)."""
    if x == 0 or not math.isfinite(x):
        return x
    return round(x, n - 1 - int(math.floor(math.log10(abs(x)))))


class Units:
    """Values chosen in US customary units, written in the file's units.

    Lengths of the model go through L() (ft, or m rounded to 5 cm): every length that must
    agree with another (the ground and the top of the first layer, section ends and the pile
    length) is derived after the conversion, from converted values. exact writes every SI
    value to 6 significant digits (all that a number is written with), lengths too: the same
    foundation as its US file, not the round values a designer working in SI would choose."""

    def __init__(self, si, exact=False):
        self.si = si
        self.iunits = 2 if si else 1
        self.exact = exact

    def _sig(self, x, n):
        return sig(x, 6 if self.exact else n)

    def L(self, ft):  # lengths of the model: ft | m
        if self.si and self.exact:
            return sig(ft * 0.3048, 6)
        return round(ft * 0.3048 * 20) / 20 if self.si else ft

    def dim(self, inch):  # cross-section dimensions: in | mm
        return self._sig(inch * 25.4, 5) if self.si else inch

    def area(self, in2):
        return self._sig(in2 * 645.16, 5) if self.si else in2

    def inertia(self, in4):
        return self._sig(in4 * 416231.4, 5) if self.si else in4

    def gamma(self, pcf):
        if self.si and self.exact:
            return sig(pcf * 0.1570875, 6)
        return round(pcf * 0.15709, 1) if self.si else pcf

    def coh(self, psf):  # cohesion, side friction, tip resistance: psf | kPa
        return self._sig(psf * 0.047880, 3) if self.si else psf

    def psi(self, v):  # qu of rock, moduli: psi | kPa
        return self._sig(v * 6.894757, 4) if self.si else v

    def k(self, pci):  # subgrade modulus: pci | kN/m3
        return self._sig(pci * 271.447, 3) if self.si else pci

    def force(self, lb):
        return self._sig(lb * 4.448222e-3, 4) if self.si else lb

    def moment(self, lbin):
        return self._sig(lbin * 1.129848e-4, 4) if self.si else lbin

    def ei(self, lbin2):  # GJ: lb in2 | kN m2
        return self._sig(lbin2 * 2.869815e-6, 5) if self.si else lbin2

    def dload(self, lbpin):  # distributed load, p of p-y curves: lb/in | kN/m
        return self._sig(lbpin * 0.1751268, 4) if self.si else lbpin

    def disp(self, inch):  # displacements, y, tolerances: in | m
        return self._sig(inch * 0.0254, 6) if self.si else inch

    def stiff(self, lbpin2):  # cap hyperbolic k50: lb/in2 | kN/m2
        return self._sig(lbpin2 * 6.894757, 4) if self.si else lbpin2


def fnum(x):
    """A real as the file writes it: up to 6 significant digits, always with a point."""
    x = float(x)
    if x == 0:
        return '0.0'
    s = '%.6g' % x
    if 'e' in s:
        mant, exp = s.split('e')
        if '.' not in mant:
            mant += '.0'
        return '%sE%d' % (mant, int(exp))
    if '.' not in s:
        s += '.0'
    return s


def line(*vals):
    out = []
    for v in vals:
        if isinstance(v, bool):
            v = int(v)
        if isinstance(v, int):
            out.append(str(v))
        elif isinstance(v, float):
            out.append(fnum(v))
        else:
            out.append(str(v))
    return ' '.join(out)
