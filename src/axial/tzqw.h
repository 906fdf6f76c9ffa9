// Normalised t-z (side load transfer) and q-w (tip) curve shapes, the rule that picks a
// shape by soil code and pile kind, and the readers of both kinds of curve.
//
// A t-z curve is ten points (z, t) with point 1 at the origin: z the relative movement of
// pile and soil, t the unit side load transfer. The shapes are scaled by the ultimate unit
// side friction tmax of the depth point and, for three of them, by the pile diameter. A
// q-w curve is ten points (w, q): tip movement and tip force, scaled by the tip capacity.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace torva {

struct Model;

inline constexpr int NTZPT = 10;                  // points of a t-z or q-w curve
inline constexpr int MAXDPT = 3 * MAXLAYER + 2;   // depth points of a pile (three per layer)

using DPArr = Arr1<double, MAXDPT>;               // one value per depth point
using TZTab = Arr2<double, MAXDPT, NTZPT>;        // T(n, j) or Z(n, j): point j of curve n
using QWArr = Arr1<double, NTZPT>;                // one tip-curve column

// Pile kinds (PILEKIND).
inline constexpr int DRIVEN = 1;
inline constexpr int DRILLED = 2;

// Drilled shaft in sand-like soil, z scaled by the diameter D.
void TZDSSAND(int n, double D, TZTab& T, TZTab& Z, const DPArr& tmax);
// Drilled shaft in clay, z scaled by D.
void TZDSCLAY(int n, double D, TZTab& T, TZTab& Z, const DPArr& tmax);
// Driven pile in sand: hyperbola with the initial modulus by friction angle (degrees).
// A non-positive tmax(n) is raised to 0.001 and stored back.
void TZDPSAND(const Model& m, int n, TZTab& T, TZTab& Z, DPArr& tmax, const DPArr& phi);
// Driven pile in clay: fixed movements.
void TZDPCLAY(const Model& m, int n, TZTab& T, TZTab& Z, const DPArr& tmax);
// Driven pile in user-curve or elastic soil, z scaled by D.
void TZCLAYZD(int n, double D, TZTab& T, TZTab& Z, const DPArr& tmax);

// Builds curve n by the shape that the criterion of the soil code (its t-z shape) and the
// pile kind select. A drilled shaft in user-curve soil takes the sand shape above 1 degree
// of friction angle and the clay shape otherwise; codes without a criterion take the clay
// shapes.
void TZSHAPE(const Model& m, int code, int kind, int n, double D, TZTab& T, TZTab& Z,
             DPArr& tmax, const DPArr& phi);

// Exponent of the driven-pile tip curve in sand by the friction angle (degrees) at the tip.
double QWEXPONENT(double phiDeg);

// The law of a tip curve where it has one: the driven-pile sand curve, K (w / w5)^e up to
// w5 = 5 % of the diameter and K beyond. Its table has no point at w5: the reader takes the
// corner (w5, K) as one, and follows the law beyond the last point. w5 = 0 for the other
// rules, which hold their last value beyond their last point.
struct QWLaw {
  double K = 0.0, w5 = 0.0, e = 0.0;
};

// Tip q-w curve of ten points for the pile kind and the q-w rule of the tip code's criterion
// (the code after the clay override; a code without a criterion takes the sand rules):
// K the tip capacity (a force), D the diameter at the top of the first section, Dl the
// diameter of the E50 rule, E50 the strain at half strength at the tip, phiTip the friction
// angle (degrees) that selects the exponent of the driven-pile sand rule. Returns the law
// of the curve beyond its last point, for QWREAD. The caller refuses a zero E50 or K before
// the driven clay rule (its w50 rule divides by both).
QWLaw QWTIP(const Model& m, int kind, int code, double K, double D, double Dl, double E50,
            double phiTip, QWArr& W, QWArr& Q);

// Reads curve n of a t-z table at the movement u: linear between the bracketing points,
// 0 at or below the first point, the last value at or beyond the last point.
double TZREAD(const TZTab& T, const TZTab& Z, int n, double u);
// Reads a q-w curve at the tip movement w: linear between the bracketing points (with the
// law's corner (w5, K) as a point between them where it falls), 0 at w <= 0, and beyond
// the last point by the curve's law when it has one (that QWTIP returned), otherwise the
// last point's value: a capacity is not extended past its table.
double QWREAD(const QWArr& W, const QWArr& Q, double w, const QWLaw& law = {});

}  // namespace torva
