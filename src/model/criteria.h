// The soil criteria of the layers by code: one row per criterion with every trait that the
// input checks, the p-y curves, the axial rules and the echo look up by the code (LSOILI,
// LTYPE). A new criterion is a new row here, its p-y routine in the dispatch of the curves,
// and the rules of its soil class where it brings a new one.
#pragma once

#include <string_view>

namespace torva {

// The soil that the rules of side friction and tip resistance see. Liquefied sand takes the
// clay rules with its cohesion, which the profile holds at zero: it carries no side friction
// or tip resistance unless the layer gives them.
enum class SoilClass {
  Clay,        // side: adhesion on the cohesion; tip: 9 c
  Sand,        // side: effective stress and friction angle; tip: bearing factor Nq
  Silt,        // side and tip: the sand and the clay parts added
  Rock,        // side: 0.1 qu; tip: 9 qu
  UserCurves,  // side: the profile value only; tip: 9 c
  Elastic,     // side and tip: the profile values only
  None,        // row 0, no criterion: as UserCurves
};

// The t-z curve shape along the shaft, for a driven pile and for a drilled shaft.
enum class TzShape {
  Clay,        // driven: fixed movements; drilled: the clay shape scaled by the diameter
  Sand,        // driven: the hyperbola by friction angle; drilled: the sand shape
  UserCurves,  // driven: the shape scaled by the diameter; drilled: the sand shape above 1
               // degree of friction angle, the clay shape otherwise
  Elastic,     // driven: the shape scaled by the diameter; drilled: the clay shape
};

// The set of the q-w rules at the pile tip.
enum class QwTip {
  Sand,        // driven: a power law of the movement over 5% of D; drilled: the sand table
  Clay,        // driven: the rule of E50 and the capacity (both needed); drilled: the clay table
  UserCurves,  // driven: its own table scaled by D; drilled: the clay table
};

// The default initial modulus k of the p-y curves when the layer gives none.
enum class DefaultK {
  None,
  Clay,  // static and cyclic values by cohesion
  Sand,  // one value by friction angle and submergence
  Silt,  // static and cyclic: the clay value and a sand part by friction angle
};

// The default strain at 50% stress when the layer gives none.
enum class DefaultE50 { None, SoftClay, StiffClay };

// The equivalent depth of a lower layer's top (a layer below one of another criterion): the
// resistance integral whose depth matches that of the layers above.
enum class EqDepth {
  None,            // the plain depth below the ground
  SoftClay,        // the soft-clay ultimate resistance with J = 0.5
  SoftClayJ,       // the same with the layer's J
  StiffClay,       // stiff clay without free water
  StiffClayWater,  // stiff clay with free water (integrated in 40 steps)
  Sand,            // the sand wedge (integrated in 50 steps)
  ApiSand,         // the API sand wedge
  Silt,            // the sand wedge with the cohesion's part
};

// The profile values (columns of SOILP after the unit weight) that a criterion uses: the
// others are set to exactly zero for the analysis. The unit weight, the side friction and
// the tip resistance are kept for every criterion.
enum SoilValue : unsigned {
  SV_C = 1u << 0,    // cohesion; compressive strength of a rock; stress limit of an elastic subgrade
  SV_PHI = 1u << 1,  // friction angle
  SV_K = 1u << 2,    // initial modulus k
  SV_ER = 1u << 3,   // Young modulus of a rock
  SV_E50 = 1u << 4,  // strain at 50% stress; krm of a weak rock
  SV_J = 1u << 5,    // J factor; RQD of a weak rock
  SV_ALL = SV_C | SV_PHI | SV_K | SV_ER | SV_E50 | SV_J,
};

// The parameter lines of a layer in the echo's soil table (after its coordinate and unit
// weight, and before its side friction and tip resistance), in their printed order.
enum TableFLine : unsigned {
  TF_COHESION = 1u << 0,  // UNDRAINED COHESION, C
  TF_STRENGTH = 1u << 1,  // UNIAXIAL COMPRESSIVE STRENGTH
  TF_PHI = 1u << 2,       // FRICTION ANGLE
  TF_K = 1u << 3,         // P-Y SUBGRADE MODULUS (estimates marked (K), and (C) when cyclic)
  TF_E50 = 1u << 4,       // STRAIN AT 50% STRESS (estimates marked (E))
  TF_ROCK = 1u << 5,      // YOUNG MODULUS,ER; KRM; RQD
  TF_ELASTIC = 1u << 6,   // MAXIMUM STRESS TRANSFER (when given); ELASTIC SUBGRADE MODULUS
  TF_J = 1u << 7,         // J FACTOR
};

struct Criterion {
  int code;
  std::string_view name;        // in input warnings
  std::string_view curve_name;  // the p-y curve's heading: P-Y CURVE COMPUTED USING ...
  std::string_view layer_text;  // the layer's line in the echo's soil table
  bool weighs;                  // the p-y resistance grows with the effective unit weight
  SoilClass soil;
  TzShape tz;
  QwTip qw;
  DefaultK k;
  DefaultE50 e50;
  double fixed_e50;  // the strain the criterion always takes (0: the layer's own)
  EqDepth eqdepth;
  unsigned values;   // SoilValue bits
  bool strength_as_read;  // the strength (the compressive strength of a rock) is given in the
                          // internal stress unit: the input conversion leaves it alone
  unsigned lines;    // TableFLine bits
  // The traits of the p-y curve that its routine reads from the row.
  int plot;          // the curve's code in the curve-data file (IPLTCRV); -1: not plotted
  double fixed_j;    // the J factor of a soft clay's resistance that the criterion always
                     // takes (0: the layer's own, which the curve's heading prints)
  bool k_line;       // a clay whose curve is limited by the initial line k x y, with the
                     // layer's k or its row's default: the curve starts on that line (the
                     // others rise as a power of y and have no initial slope of their own)
  bool free_water;   // a stiff clay with free water: the curves shaped by As and Ac
};

inline constexpr int kLastCriterion = 14;

// Row 0 answers for a code outside 1 to kLastCriterion, which the input check refuses (a layer is always
// of a criterion; the code 0 stands for no layer at all). Each row: code, name, curve_name,
// layer_text; then weighs, soil, tz, qw, k, e50, fixed_e50, eqdepth, values, strength_as_read,
// lines; then the p-y traits plot, fixed_j, k_line, free_water.
inline constexpr Criterion kCriteria[kLastCriterion + 1] = {
    {0,  "",                                              "",                                                "",
         false, SoilClass::None,       TzShape::Clay,       QwTip::Sand,       DefaultK::None, DefaultE50::None,      0.0,             EqDepth::None,           SV_ALL,                        false, 0,
         -1, 0.0, false, false},
    {1,  "SOFT CLAY",                                     "SOFT CLAY CRITERIA",                              "THE SOIL IS A SOFT CLAY",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::None, DefaultE50::SoftClay,  0.0,             EqDepth::SoftClay,       SV_C | SV_E50,                 false, TF_COHESION | TF_E50,
         1,  0.5, false, false},
    {2,  "STIFF CLAY WITH FREE WATER",                    "STIFF CLAY WITH FREE WATER CRITERIA",             "THE SOIL IS A STIFF CLAY WITH FREE WATER",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::Clay, DefaultE50::StiffClay, 0.0,             EqDepth::StiffClayWater, SV_C | SV_K | SV_E50,          false, TF_COHESION | TF_K | TF_E50,
         2,  0.0, true,  true},
    {3,  "STIFF CLAY WITHOUT FREE WATER",                 "STIFF CLAY WITHOUT FREE WATER CRITERIA",          "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::None, DefaultE50::StiffClay, 0.0,             EqDepth::StiffClay,      SV_C | SV_E50,                 false, TF_COHESION | TF_E50,
         3,  0.0, false, false},
    {4,  "SAND",                                          "SAND CRITERIA",                                   "THE SOIL IS A SAND",
         true,  SoilClass::Sand,       TzShape::Sand,       QwTip::Sand,       DefaultK::Sand, DefaultE50::None,      0.0,             EqDepth::Sand,           SV_PHI | SV_K,                 false, TF_PHI | TF_K,
         4,  0.0, false, false},
    {5,  "USER-DEFINED P-Y CURVES",                       "BETWWEN USER-DEFINED P-Y CURVES",                 "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER",
         false, SoilClass::UserCurves, TzShape::UserCurves, QwTip::UserCurves, DefaultK::None, DefaultE50::None,      0.0,             EqDepth::None,           0,                             false, 0,
         -1, 0.0, false, false},
    {6,  "VUGGY LIMESTONE",                               "VUGGY LIMESTONE CRITERIA",                        "THE LAYER IS A VUGGY LIMESTONE",
         true,  SoilClass::Rock,       TzShape::Clay,       QwTip::Clay,       DefaultK::None, DefaultE50::None,      double(0.0005f), EqDepth::None,           SV_C,                          true,  TF_STRENGTH,
         6,  0.0, false, false},
    {7,  "SILT",                                          "SILT CRITERIA",                                   "THE SOIL IS A SILT",
         true,  SoilClass::Silt,       TzShape::Sand,       QwTip::Sand,       DefaultK::Silt, DefaultE50::SoftClay,  0.0,             EqDepth::Silt,           SV_C | SV_PHI | SV_K | SV_E50, false, TF_COHESION | TF_PHI | TF_K | TF_E50,
         7,  0.0, false, false},
    {8,  "API SAND",                                      "API SAND CRITERIA",                               "THE SOIL IS A SAND USING API CRITERIA",
         true,  SoilClass::Sand,       TzShape::Sand,       QwTip::Sand,       DefaultK::Sand, DefaultE50::None,      0.0,             EqDepth::ApiSand,        SV_PHI | SV_K,                 false, TF_PHI | TF_K,
         8,  0.0, false, false},
    {9,  "WEAK ROCK",                                     "WEAK ROCK CRITERIA",                              "THE LAYER IS A WEAK ROCK",
         false, SoilClass::Rock,       TzShape::Clay,       QwTip::Sand,       DefaultK::None, DefaultE50::None,      0.0,             EqDepth::None,           SV_C | SV_ER | SV_E50 | SV_J,  true,  TF_STRENGTH | TF_ROCK,
         9,  0.0, false, false},
    {10, "STIFF CLAY WITHOUT FREE WATER, WITH INITIAL K", "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE", "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::Clay, DefaultE50::StiffClay, 0.0,             EqDepth::StiffClay,      SV_C | SV_K | SV_E50,          false, TF_COHESION | TF_K | TF_E50,
         10, 0.0, true,  false},
    {11, "LIQUEFIED SAND",                                "LIQUIFIED SAND CRITERIA",                         "THE SOIL IS A LIQUEFIED SAND",
         false, SoilClass::Clay,       TzShape::Clay,       QwTip::Sand,       DefaultK::None, DefaultE50::None,      0.0,             EqDepth::None,           0,                             false, 0,
         11, 0.0, false, false},
    {12, "ELASTIC SUBGRADE",                              "ELASTIC SUBGRADE CRITERIA",                       "THE SOIL IS AN ELASTIC SUBGRADE",
         false, SoilClass::Elastic,    TzShape::Elastic,    QwTip::Sand,       DefaultK::None, DefaultE50::None,      0.0,             EqDepth::None,           SV_ALL,                        false, TF_ELASTIC,
         6,  0.0, false, false},
    {13, "SOFT CLAY WITH USER-DEFINED J",                 "SOFT CLAY WITH USER DEFINED J CRITERIA",          "THE SOIL IS A SOFT CLAY WITH USER DEFINED J",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::None, DefaultE50::SoftClay,  0.0,             EqDepth::SoftClayJ,      SV_C | SV_E50 | SV_J,          false, TF_COHESION | TF_E50 | TF_J,
         1,  0.0, false, false},
    {14, "MODIFIED SOFT CLAY WITH INITIAL K",             "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA",    "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE",
         true,  SoilClass::Clay,       TzShape::Clay,       QwTip::Clay,       DefaultK::Clay, DefaultE50::SoftClay,  0.0,             EqDepth::SoftClayJ,      SV_C | SV_K | SV_E50 | SV_J,   false, TF_COHESION | TF_K | TF_E50 | TF_J,
         1,  0.0, true,  false},
};

// The row of a criterion code (row 0 for any other code).
constexpr const Criterion& criterion(int code) {
  return kCriteria[code >= 1 && code <= kLastCriterion ? code : 0];
}

// The criterion that the tip-resistance rules take a point of cohesion without friction
// angle for, whatever its layer's criterion: a stiff clay without free water.
inline constexpr int kCohesiveTipCriterion = 3;

// Every row stands at its code and names its criterion; the soil table prints the estimate
// of k and E50 only where the criterion has a default for it, and the strength that the
// conversion leaves as read under its own heading. A curve limited by its initial line has
// a k of its own or a default; a fixed J is one the layer does not give, and the rule of the
// equivalent depth takes it; free water has its rule of the equivalent depth, and its
// curves are limited by the initial line.
constexpr bool criteria_complete() {
  for (int c = 0; c <= kLastCriterion; ++c) {
    const Criterion& r = kCriteria[c];
    if (r.code != c) return false;
    if (c == 0) continue;
    if (r.name.empty() || r.curve_name.empty() || r.layer_text.empty()) return false;
    if (((r.lines & TF_K) != 0) != (r.k != DefaultK::None)) return false;
    if (((r.lines & TF_E50) != 0) != (r.e50 != DefaultE50::None)) return false;
    if (r.strength_as_read != ((r.lines & TF_STRENGTH) != 0)) return false;
    if (r.k_line && ((r.values & SV_K) == 0 || r.k == DefaultK::None)) return false;
    if ((r.fixed_j > 0.0) != (r.eqdepth == EqDepth::SoftClay)) return false;
    if (r.fixed_j > 0.0 && (r.values & SV_J) != 0) return false;
    if (r.free_water != (r.eqdepth == EqDepth::StiffClayWater)) return false;
    if (r.free_water && !r.k_line) return false;
  }
  return true;
}
static_assert(criteria_complete(), "a criterion row is missing, out of place or inconsistent");

}  // namespace torva
