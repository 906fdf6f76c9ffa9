// The rules of the cap iterations, called directly on small made-up residuals and norms: the
// line search's acceptance (sufficient decrease, the leeway of an attempt's first increments,
// an increment that turns back, the search about a cusp, the doubles of a full increment that
// gains little), the tangent by differences of the response, and the end of an attempt: the
// settled movement with its floors and the noise band of the pile closures, the equilibrium
// band with and without a load, the closures fine for it, the watch of the residual, and the
// one rule that names how an attempt ends.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "cap/convergence.h"
#include "cap/linesearch.h"
#include "cap/tangent.h"
#include "model/model.h"

namespace torva {
namespace {

// A line search past the leeway: started at the residual `start`, then kLeeway increments
// along +X (3 translations, a lever of 10), the last one reaching `last`.
LineSearch past_leeway(double start, double last) {
  LineSearch s;
  s.start(start, 3, 10.0);
  const double inc[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < LineSearch::kLeeway; ++k) s.taken(k + 1 == LineSearch::kLeeway ? last : start, inc, 6);
  return s;
}

// phi(x) = x^2 from x = 1: a state must lower the residual by 1e-4 of the fraction taken.
TEST(IterationRules, LineSearchAsksASufficientDecrease) {
  const LineSearch s = past_leeway(1.0, 1.0);
  const auto phi = [](double x) { return x * x; };
  EXPECT_FALSE(s.accept(phi(-1.0), 1.0, true, false));        // across the valley, as high
  EXPECT_FALSE(s.accept(phi(-0.99999), 1.0, true, false));    // lower by 2e-5 only
  EXPECT_TRUE(s.accept(phi(-0.9999), 1.0, true, false));      // lower by 2e-4
  EXPECT_FALSE(s.accept(0.99996, 0.5, true, false));          // half a step: 5e-5 asked
  EXPECT_TRUE(s.accept(0.99994, 0.5, true, false));
  // A state whose piles did not close is never taken; one in equilibrium always is.
  EXPECT_FALSE(s.accept(0.0, 1.0, false, true));
  EXPECT_TRUE(s.accept(2.0, 1.0, true, true));
}

// Within the first kLeeway increments of an attempt a state is measured against the
// attempt's start, also where an earlier increment had lowered the residual; after them,
// against the state last reached.
TEST(IterationRules, LeewayOfTheFirstIncrements) {
  LineSearch s;
  s.start(1.0, 3, 10.0);
  const double inc[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  EXPECT_TRUE(s.accept(0.9, 1.0, true, false));
  for (int k = 1; k <= LineSearch::kLeeway; ++k) {
    s.taken(0.5, inc, 6);
    EXPECT_EQ(s.accept(0.9, 1.0, true, false), k < LineSearch::kLeeway) << k << " increments taken";
    EXPECT_TRUE(s.accept(0.49, 1.0, true, false)) << k;
  }
  // A residual that rose within the leeway is the reference while it is the higher one.
  LineSearch r;
  r.start(1.0, 3, 10.0);
  r.taken(1.5, inc, 6);
  EXPECT_TRUE(r.accept(1.4, 1.0, true, false));
  EXPECT_FALSE(r.accept(1.5, 1.0, true, false));
}

// Steps creep where kShortRun of the last kShortWindow took a sixteenth of their increment or
// less, or one freedom's part alone, past the leeway, each of an increment at least as long as
// the step's movement: the iteration at which each sequence of fractions (0: a freedom alone)
// first creeps, or 0 for none.
TEST(IterationRules, StepsThatCreep) {
  const auto first_creep = [](std::initializer_list<double> fractions, double err = 1.0) {
    unsigned record = 0;
    int k = 0;
    for (const double lam : fractions) {
      ++k;
      record = LineSearch::note_step(record, LineSearch::short_step(k, lam > 0.0 ? lam : 1.0, lam == 0.0, err));
      if (LineSearch::creeps(record)) return k;
    }
    return 0;
  };
  struct Case {
    const char* what;
    std::initializer_list<double> fractions;
    int creeps_at;
  };
  const Case cases[] = {
      {"full steps", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0},
      {"short steps within the leeway do not count", {1e-3, 1e-3, 1e-3, 1.0, 1.0, 1.0}, 0},
      {"three in a row past the leeway", {1.0, 1.0, 0.5, 0.0625, 3.9e-3, 9.8e-4, 0.0}, 6},
      {"two short steps, then full ones", {1.0, 1.0, 1.0, 0.5, 0.0625, 0.03125, 1.0, 1.0, 1.0, 1.0}, 0},
      {"three of four, one longer between", {1.0, 1.0, 1.0, 0.0625, 0.25, 0.0078, 0.0}, 7},
      {"three of five are not enough", {1.0, 1.0, 1.0, 0.0625, 0.25, 0.5, 0.0078, 0.03, 1.0}, 0},
      {"an eighth is not short", {1.0, 1.0, 1.0, 0.125, 0.125, 0.125, 0.125}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(first_creep(c.fractions), c.creeps_at) << c.what;
  // Short steps of increments small against the step's movement (into a valley close by, as
  // an embedded cap's passive force puts there, or onto the end of an axial curve at half the
  // movement) do not creep; at the whole movement they do.
  EXPECT_EQ(first_creep({1.0, 1.0, 1.0, 0.0625, 0.0156, 0.0078, 0.0039}, 3.0e-3), 0);
  EXPECT_EQ(first_creep({1.0, 1.0, 1.0, 0.0625, 0.0156, 0.0078, 0.0039}, 0.5), 0);
  EXPECT_EQ(first_creep({1.0, 1.0, 1.0, 0.0625, 0.0156, 0.0078, 0.0039}, 1.0), 6);
}

// An increment turns back when its product with the one taken before, rotations through the
// lever, is negative; not within the leeway, nor against an increment of another size.
TEST(IterationRules, AnIncrementThatTurnsBack) {
  const double prev[6] = {1.0, 0.0, 0.0, 0.2, 0.0, 0.0};
  const double back[6] = {-1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // Backwards in X, but on along the rotation: -1 + 0.2 x 0.2 x 10^2 = 3 > 0.
  const double turned_x[6] = {-1.0, 0.0, 0.0, 0.2, 0.0, 0.0};
  // On along X, the rotation back: 1 - 0.2 x 0.1 x 10^2 = -1 < 0.
  const double turned_r[6] = {1.0, 0.0, 0.0, -0.1, 0.0, 0.0};
  LineSearch s;
  s.start(1.0, 3, 10.0);
  for (int k = 1; k <= LineSearch::kLeeway; ++k) {
    EXPECT_FALSE(s.reverses(back, 6)) << k - 1 << " increments taken";
    s.taken(1.0, prev, 6);
  }
  EXPECT_TRUE(s.reverses(back, 6));
  EXPECT_FALSE(s.reverses(prev, 6));
  EXPECT_FALSE(s.reverses(turned_x, 6));
  EXPECT_TRUE(s.reverses(turned_r, 6));
  EXPECT_FALSE(s.reverses(back, 3));
}

// A residual with a cusp at its valley, r(x) = -sign(x) |x|^0.25 (a pile at the cusp of
// curves without an initial slope): from x = 1 an increment of -1.6 overshoots to -0.6, where
// the residual is still lower (0.88) and the step is taken; it turns back on the increments
// before it, so halves (x = 0.2: 0.67) and the false position between the start and the step
// are tried, and the state taken lies near the valley.
TEST(IterationRules, SearchAboutACuspFindsTheValley) {
  using Vec = Arr1<double, 1>;
  struct State {
    Arr1<double, 1> DFV;
    double phi = 0.0;
    bool closed = true;
  };
  const auto residual = [](double x) { return -std::copysign(std::pow(std::fabs(x), 0.25), x); };
  const auto evaluate = [&](const Vec& D, State& S) {
    S.DFV(1) = residual(D(1));
    S.phi = std::fabs(S.DFV(1));
    return true;
  };
  const auto within = [](const State&) { return false; };
  auto m = new_model();
  LineSearch search;
  search.start(1.0, 1, 1.0);
  const double up[1] = {0.5};
  for (int k = 0; k < LineSearch::kLeeway; ++k) search.taken(1.0, up, 1);
  Vec DV, DDV, fixed;
  DV(1) = 1.0;
  DDV(1) = -1.6;
  fixed(1) = 0.0;
  State cur;
  evaluate(DV, cur);
  double lam = 0.0;
  bool stopped = false;
  const SearchEnd end =
      search_line<1>(search, 4, DV, fixed, DDV, nullptr, evaluate, within, [](const auto&) {}, cur, lam, stopped);
  ASSERT_EQ(end, SearchEnd::kTaken);
  EXPECT_FALSE(stopped);
  EXPECT_LT(cur.phi, 0.2);  // |x| below 2e-3; the full step left 0.88, its half 0.67
  EXPECT_NEAR(DV(1) + DDV(1), 0.0, 2.0e-3);
  EXPECT_DOUBLE_EQ(DDV(1), lam * -1.6);
  EXPECT_DOUBLE_EQ(search.last(), cur.phi);
}

// A state of the one- and two-freedom residuals below.
template <int n>
struct SmallState {
  Arr1<double, n> DFV;
  double phi = 0.0;
  bool closed = true;
};

// The evaluation of the one-freedom residual r(x): its size |r|, the pile solutions closed;
// each call counted in `count`.
template <class R>
auto counted(R r, int& count) {
  return [r, &count](const Arr1<double, 1>& D, SmallState<1>& S) {
    ++count;
    S.DFV(1) = r(D(1));
    S.phi = std::fabs(S.DFV(1));
    S.closed = true;
    return true;
  };
}

// The first increment of an attempt that no trial passes is taken in full, as it was
// evaluated: a load case tries the full increment and its kMaxCuts halves and takes the full
// one's state (named to `retake`, since the last state evaluated was the smallest half); a
// case given at a point whose increment moves its prescribed freedoms tries the full
// increment alone, since the state it starts from does not meet the prescribed values. Past
// the first iteration nothing is taken. The residual r(x) = 1 + x from x = 0, where the
// attempt started at 0.5: every trial along +x lies above it.
TEST(IterationRules, AFirstIncrementThatNoTrialPassesIsTakenInFull) {
  using Vec = Arr1<double, 1>;
  using State = SmallState<1>;
  int evaluations = 0;
  const auto evaluate = counted([](double x) { return 1.0 + x; }, evaluations);
  const auto within = [](const State&) { return false; };
  struct Case {
    const char* what;
    int kiter;
    double fixed;
    SearchEnd end;
    int evaluations;
  };
  const Case cases[] = {
      {"a load case's first increment", 1, 0.0, SearchEnd::kTaken, 1 + LineSearch::kMaxCuts},
      {"a point case's first increment", 1, 0.25, SearchEnd::kTaken, 1},
      {"a load case's second increment", 2, 0.0, SearchEnd::kFailed, 1 + LineSearch::kMaxCuts},
  };
  for (const Case& c : cases) {
    LineSearch search;
    search.start(0.5, 1, 1.0);
    Vec DV, DDV, fixed;
    DV(1) = 0.0;
    DDV(1) = 0.75;  // beyond the part `fixed`
    fixed(1) = c.fixed;
    State cur;
    cur.DFV(1) = 0.5;
    cur.phi = 0.5;
    evaluations = 0;
    int retaken = 0;
    double retaken_phi = 0.0;
    const auto retake = [&](const State& S) {
      ++retaken;
      retaken_phi = S.phi;
    };
    double lam = 0.0;
    bool stopped = false;
    EXPECT_EQ(search_line<1>(search, c.kiter, DV, fixed, DDV, nullptr, evaluate, within, retake, cur, lam, stopped),
              c.end)
        << c.what;
    EXPECT_EQ(evaluations, c.evaluations) << c.what;
    if (c.end == SearchEnd::kTaken) {
      EXPECT_DOUBLE_EQ(lam, 1.0) << c.what;
      EXPECT_DOUBLE_EQ(DDV(1), c.fixed + 0.75) << c.what;
      EXPECT_DOUBLE_EQ(cur.phi, 1.75 + c.fixed) << c.what;
      EXPECT_EQ(retaken, 1) << c.what;
      EXPECT_DOUBLE_EQ(retaken_phi, cur.phi) << c.what;
      EXPECT_DOUBLE_EQ(search.last(), cur.phi) << c.what;
    } else {
      EXPECT_EQ(retaken, 0) << c.what;
      EXPECT_DOUBLE_EQ(cur.phi, 0.5) << c.what;
    }
  }
}

// The cusp r(x) = -sign(x) |x|^0.25 again: a full increment that covers 46 % of the distance
// to the valley leaves 86 % of the residual. Its double lands at 8 % of the distance (53 %
// of the residual), its quadruple across the valley at 84 % (96 %): the double is taken, its
// state kept as it was evaluated (two evaluations, none again). An increment whose double
// rises is kept as it is; one whose double leaves a pile solution open, too. Doubles go on
// up to eight times the increment (kMaxExtend): on a residual r = -x from 1, an increment of
// a sixteenth is taken eight times.
TEST(IterationRules, AFullIncrementThatGainsLittleIsDoubled) {
  using Vec = Arr1<double, 1>;
  using State = SmallState<1>;
  int evaluations = 0;
  const auto cusp = counted([](double x) { return -std::copysign(std::pow(std::fabs(x), 0.25), x); }, evaluations);
  const auto at = [](double x) {
    Vec v;
    v(1) = x;
    return v;
  };
  const Vec DV = at(1.0), none = at(0.0);
  Vec DDV = at(-0.46);
  State cur;
  cusp(at(0.54), cur);
  evaluations = 0;
  EXPECT_TRUE(LineSearch::gains_little(cur.phi, 1.0));
  LineSearch search;
  search.start(1.0, 1, 1.0);
  double lam = 1.0;
  ASSERT_EQ(extend_line<1>(search, DV, none, DDV, cusp, cur, lam), SearchEnd::kTaken);
  EXPECT_DOUBLE_EQ(lam, 2.0);
  EXPECT_DOUBLE_EQ(DDV(1), -0.92);
  EXPECT_NEAR(cur.phi, std::pow(0.08, 0.25), 1e-12);
  EXPECT_DOUBLE_EQ(search.last(), cur.phi);
  EXPECT_EQ(evaluations, 2);
  // r(x) = -x from 1 with an increment of -0.9: the double reaches -0.8, higher than 0.1.
  const auto linear = counted([](double x) { return -x; }, evaluations);
  DDV(1) = -0.9;
  linear(at(0.1), cur);
  EXPECT_FALSE(LineSearch::gains_little(cur.phi, 1.0));
  lam = 1.0;
  ASSERT_EQ(extend_line<1>(search, DV, none, DDV, linear, cur, lam), SearchEnd::kTaken);
  EXPECT_DOUBLE_EQ(lam, 1.0);
  EXPECT_DOUBLE_EQ(DDV(1), -0.9);
  EXPECT_NEAR(cur.phi, 0.1, 1e-15);
  // A sixteenth of the way: doubles up to eight times (the last lands at half the way).
  DDV(1) = -1.0 / 16.0;
  linear(at(1.0 - 1.0 / 16.0), cur);
  lam = 1.0;
  ASSERT_EQ(extend_line<1>(search, DV, none, DDV, linear, cur, lam), SearchEnd::kTaken);
  EXPECT_DOUBLE_EQ(lam, LineSearch::kMaxExtend);
  EXPECT_DOUBLE_EQ(lam, 8.0);
  EXPECT_DOUBLE_EQ(DDV(1), -0.5);
  // A double whose pile solutions do not close is not taken, however low its residual.
  const auto open = [&](const Vec& D, State& S) {
    linear(D, S);
    S.closed = D(1) > 0.5;
    return true;
  };
  DDV(1) = -0.3;
  open(at(0.7), cur);
  lam = 1.0;
  ASSERT_EQ(extend_line<1>(search, DV, none, DDV, open, cur, lam), SearchEnd::kTaken);
  EXPECT_DOUBLE_EQ(lam, 1.0);
  EXPECT_DOUBLE_EQ(DDV(1), -0.3);
  // The part of a point case's increment that is taken whole is not doubled.
  DDV(1) = -0.2;
  const Vec fixed = at(-0.1);
  linear(at(0.8), cur);
  lam = 1.0;
  ASSERT_EQ(extend_line<1>(search, DV, fixed, DDV, linear, cur, lam), SearchEnd::kTaken);
  EXPECT_DOUBLE_EQ(lam, 8.0);
  EXPECT_DOUBLE_EQ(DDV(1), -0.1 - 0.8);
}

// The tangent by differences is the response's own, with the rows' sign: on a linear
// residual r = b - A D (a translation and a rotation, lever 10) it is A at every step; on
// the cusp at x = 1e-4, the first of the frame's steps (a thousandth of an increment of
// 4e-4) gives the local tangent 0.25 x^-0.75 = 250, the whole increment the secant to
// x = 5e-4. The state at DV is not evaluated again: its residual is given. No increment, or
// a state whose piles did not close, gives none.
TEST(IterationRules, TangentByDifferencesIsTheResponsesOwn) {
  using Vec2 = Arr1<double, 2>;
  using Mat2 = Arr2<double, 2, 2>;
  const double A[2][2] = {{4.0, 1.0}, {2.0, 3.0}};
  int evaluations = 0;
  const auto linear = [&](const Vec2& D, SmallState<2>& S) {
    ++evaluations;
    for (int i = 1; i <= 2; ++i) S.DFV(i) = 5.0 - A[i - 1][0] * D(1) - A[i - 1][1] * D(2);
    return true;
  };
  Vec2 DV, inc;
  DV(1) = 0.3;
  DV(2) = -0.01;
  inc(1) = 0.02;
  inc(2) = 0.005;
  SmallState<2> base;
  linear(DV, base);
  for (const double scale : kDifferenceSteps) {
    Mat2 K;
    evaluations = 0;
    ASSERT_EQ((tangent_by_differences<2, SmallState<2>>(DV, base.DFV, inc, scale, 1, 10.0, linear, K)),
              DifferenceEnd::kTaken);
    EXPECT_EQ(evaluations, 2);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) EXPECT_NEAR(K(i, j), A[i - 1][j - 1], 1e-7) << scale << " " << i << j;
  }
  using Vec1 = Arr1<double, 1>;
  using Mat1 = Arr2<double, 1, 1>;
  const auto cusp = [](const Vec1& D, SmallState<1>& S) {
    S.DFV(1) = -std::copysign(std::pow(std::fabs(D(1)), 0.25), D(1));
    return true;
  };
  Vec1 x, step;
  x(1) = 1.0e-4;
  step(1) = 4.0e-4;
  SmallState<1> at;
  cusp(x, at);
  Mat1 K;
  ASSERT_EQ((tangent_by_differences<1, SmallState<1>>(x, at.DFV, step, kDifferenceSteps[0], 1, 1.0, cusp, K)),
            DifferenceEnd::kTaken);
  EXPECT_NEAR(K(1, 1), 250.0, 0.5);
  ASSERT_EQ((tangent_by_differences<1, SmallState<1>>(x, at.DFV, step, kDifferenceSteps[2], 1, 1.0, cusp, K)),
            DifferenceEnd::kTaken);
  EXPECT_NEAR(K(1, 1), (std::pow(5.0e-4, 0.25) - 0.1) / 4.0e-4, 1e-9);
  // The same cusp as a rotation (no translation, a lever of 10): its step is the increment's
  // size through the lever, over the lever again.
  x(1) = 1.0e-5;
  step(1) = 4.0e-5;
  cusp(x, at);
  ASSERT_EQ((tangent_by_differences<1, SmallState<1>>(x, at.DFV, step, 1.0, 0, 10.0, cusp, K)), DifferenceEnd::kTaken);
  EXPECT_NEAR(K(1, 1), (std::pow(5.0e-5, 0.25) - std::pow(1.0e-5, 0.25)) / 4.0e-5, 1e-8);
  x(1) = 1.0e-4;
  cusp(x, at);
  step(1) = 0.0;
  EXPECT_EQ((tangent_by_differences<1, SmallState<1>>(x, at.DFV, step, 1.0, 1, 1.0, cusp, K)), DifferenceEnd::kFailed);
  step(1) = 4.0e-4;
  const auto open = [](const Vec1&, SmallState<1>& S) {
    S.closed = false;
    return true;
  };
  EXPECT_EQ((tangent_by_differences<1, SmallState<1>>(x, at.DFV, step, 1.0, 1, 1.0, open, K)), DifferenceEnd::kFailed);
}

// A model with the tolerances of a case (US units, 2-D rows at Y -30 and 40 in).
std::unique_ptr<Model> tolerances(double tolcap, double tolpile) {
  auto m = new_model();
  m->IUNITS = 1;
  m->NDIM = 2;
  m->TOLCAP = tolcap;
  m->TOLPILE = tolpile;
  m->NROW = 2;
  m->CORY(1) = -30.0;
  m->CORY(2) = 40.0;
  return m;
}

// The norms of an iteration whose relative errors are set as the run log sets them.
CapNorms norms(double inc_d, double tot_d, double inc_r, double tot_r) {
  CapNorms n{inc_d, inc_r, tot_d, tot_r, inc_d, inc_r};
  n.ErrDsp = tot_d == 0.0 ? inc_d : inc_d / tot_d;
  n.ErrRot = tot_r == 0.0 ? inc_r : inc_r / tot_r;
  return n;
}

// The noise band: 10 times the pile tolerance the solutions close to now, over the group's
// lever for rotations (the farthest head, at least 1 ft).
TEST(IterationRules, NoiseBandOfThePileClosures) {
  auto m = tolerances(0.01, 1.0e-5);
  CapNoise c = cap_noise(*m, false, m->TOLPILE);
  EXPECT_DOUBLE_EQ(c.L, 40.0);
  EXPECT_DOUBLE_EQ(c.dsp, 1.0e-4);
  EXPECT_DOUBLE_EQ(c.rot, 2.5e-6);
  m->CORZ(1) = 40.0;  // 3-D: the distance in the plane of the heads, 50 in
  EXPECT_DOUBLE_EQ(cap_noise(*m, true, m->TOLPILE).L, 50.0);
  EXPECT_DOUBLE_EQ(cap_noise(*m, true, 1.0e-7).dsp, 1.0e-6);  // closing finer now
  m->NROW = 0;
  EXPECT_DOUBLE_EQ(cap_noise(*m, false, m->TOLPILE).L, 12.0);
  m->IUNITS = 2;
  EXPECT_DOUBLE_EQ(cap_noise(*m, false, m->TOLPILE).L, 0.3048);
}

// The size of the movements that load the piles (the scale of the alternative tolerances'
// widening and of the round-off floor of finer closing): the length of the cap's translation,
// its rotation times the lever (40 in), and the largest free-field soil movement at the
// step's load factor; a 2-D model's soil moves in its plane only (Y), whatever Z the file
// gives, a 3-D model's along Y and Z.
TEST(IterationRules, MovementsThatLoadThePiles) {
  auto m = tolerances(0.01, 1.0e-5);
  struct Case {
    const char* what;
    int ndim;
    double D[6];
    double smy[2], smz[2];  // the soil movement's two points, at the full load
    double factor, size;
  };
  const Case cases[] = {
      {"2-D: (0.3, 0.4) and 0.01 rad", 2, {0.3, 0.4, 0.01}, {0.0, 0.0}, {0.0, 0.0}, 1.0, 0.5 + 0.4},
      {"2-D: a rotation alone", 2, {0.0, 0.0, -0.002}, {0.0, 0.0}, {0.0, 0.0}, 1.0, 0.08},
      {"3-D: (0.1, 0.2, 0.2) and (1, 2, -2) mrad", 3, {0.1, 0.2, 0.2, 0.001, 0.002, -0.002},
       {0.0, 0.0}, {0.0, 0.0}, 1.0, 0.3 + 0.12},
      {"2-D cap at rest, soil along Y and Z at half the load", 2, {0.0, 0.0, 0.0}, {0.6, -0.8}, {0.9, 0.9}, 0.5, 0.4},
      {"3-D cap at rest, soil along Z alone", 3, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0}, {0.3, -0.5}, 1.0, 0.5},
      {"3-D: 0.1 along Y, soil along Y and Z", 3, {0.0, 0.1, 0.0, 0.0, 0.0, 0.0}, {0.3, 0.0}, {0.4, 0.0}, 1.0,
       0.1 + 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m->NDIM = c.ndim;
    m->NSMPT = 2;
    for (int i = 1; i <= 2; ++i) {
      m->SMY0(i) = c.smy[i - 1];
      m->SMZ0(i) = c.smz[i - 1];
    }
    const int ndof = c.ndim == 2 ? 3 : 6, nt = c.ndim == 2 ? 2 : 3;
    EXPECT_NEAR(pile_movement_scale(*m, c.factor, c.D, ndof, nt, 40.0), c.size, 1.0e-12);
  }
}

// The floors of the settled movement: an increment or a total below `floor` settles at any
// iteration, one below `late_floor` only after 40 iterations; the relative error within
// TOLCAP; with the alternative tolerances the largest component within TOLCAPD.
TEST(IterationRules, SettledMovementAndItsFloors) {
  auto m = tolerances(0.01, 1.0e-5);
  const CapNoise quiet{0.0, 0.0, 40.0};
  const double floor = kSettledFloor, late = kLateSettledFloor;
  struct Case {
    CapNorms n;
    int kiter;
    bool settled;
  };
  const Case cases[] = {
      {norms(5.0e-9, 1.0e-8, 0.0, 1.0), 40, false},   // below the late floor, not late yet
      {norms(5.0e-9, 1.0e-8, 0.0, 1.0), 41, true},    // late
      {norms(5.0e-7, 1.0e-6, 0.0, 1.0), 100, false},  // above the late floor
      {norms(5.0e-13, 1.0e-12 * 1.1, 0.0, 1.0), 2, true},  // the increment below the floor
      {norms(2.0e-12, 0.9e-12, 0.0, 1.0), 2, true},   // the total below the floor
      {norms(0.0, 1.0, 5.0e-9, 1.0e-8), 40, false},   // rotations alike
      {norms(0.0, 1.0, 5.0e-9, 1.0e-8), 41, true},
      {norms(0.5e-2, 1.0, 0.0, 1.0), 2, true},       // relative errors within TOLCAP
      {norms(2.0e-2, 1.0, 0.0, 1.0), 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(movement_settled(*m, c.n, c.kiter, floor, late, quiet), c.settled)
        << "IncDsp " << c.n.IncDsp << " IncRot " << c.n.IncRot << " iteration " << c.kiter;
  // With no late floor the late iterations settle no sooner.
  EXPECT_FALSE(movement_settled(*m, norms(5.0e-9, 1.0e-8, 0.0, 1.0), 41, 1.0e-10, 0.0, quiet));
  // The alternative tolerance: the largest component of the increment within TOLCAPD.
  m->IALTTOL = 1;
  m->TOLCAPD = 1.0e-3;
  EXPECT_TRUE(movement_settled(*m, norms(0.5e-3, 1.0e-3, 0.0, 1.0), 2, floor, late, quiet));
  EXPECT_FALSE(movement_settled(*m, norms(2.0e-3, 4.0e-3, 0.0, 1.0), 2, floor, late, quiet));
}

// A rotation within the noise band of the pile closures, whose relative error means nothing
// (a single pile carried by a moving soil), is measured against the translation through the
// lever; an increment that only follows the closures' jitter has not settled.
TEST(IterationRules, RotationInTheNoiseBand) {
  auto m = tolerances(0.01, 1.0e-5);
  const CapNoise noise{1.0e-4, 1.0e-7, 40.0};
  const double tot_d = 0.5, lim = m->TOLCAP * tot_d / noise.L;  // rotations up to 1.25e-4
  EXPECT_TRUE(movement_settled(*m, norms(1.0e-6, tot_d, 0.5 * lim, 0.9e-7), 5, 0.0, 0.0, noise));
  EXPECT_FALSE(movement_settled(*m, norms(1.0e-6, tot_d, 2.0 * lim, 0.9e-7), 5, 0.0, 0.0, noise));
  EXPECT_FALSE(movement_settled(*m, norms(1.0e-6, tot_d, 0.5 * lim, 1.1e-7), 5, 0.0, 0.0, noise))
      << "a rotation above the band has a total of its own";
  // A translation increment within the noise band but 9 % of its total has not settled.
  EXPECT_FALSE(movement_settled(*m, norms(0.9e-4, 1.0e-3, 0.0, 1.0), 5, 0.0, 0.0, noise));
}

// The equilibrium band of the state reported: the force scale from the load (a moment over
// the lever), from the soil's push on the piles held at rest, or one pound; a residual within
// it and the round-off of the rows' sums is accepted, one just out refused.
TEST(IterationRules, EquilibriumBandWithAndWithoutLoad) {
  auto m = tolerances(0.01, 1.0e-5);
  const double L = 40.0, none[3] = {0.0, 0.0, 0.0};
  // With a load of 1000 lb and 2E5 in-lb (5000 lb over the lever).
  const double load[3] = {1000.0, 0.0, 2.0e5};
  const double f = balance_force_scale(*m, load, nullptr, 3, 2, L);
  EXPECT_DOUBLE_EQ(f, 5000.0);
  const EquilibriumBand b = equilibrium_band(*m, load, f, 3, 2, L);
  EXPECT_DOUBLE_EQ(b.force, 50.0);
  EXPECT_DOUBLE_EQ(b.moment, 2000.0);
  // A force alone: the moments within TOLCAP of the force times the lever.
  const double push[3] = {1000.0, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(equilibrium_band(*m, push, 1000.0, 3, 2, L).moment, 400.0);
  const double rows[3] = {1.0e9, 1.0e9, 1.0e9};
  double over[2] = {0.0, 0.0};
  const double in[3] = {49.9, -0.1, 1999.0}, out[3] = {50.1, 0.0, 0.0};
  EXPECT_TRUE(within_band(in, nullptr, b, 3, 2, over));
  EXPECT_DOUBLE_EQ(over[0], 49.9);
  EXPECT_DOUBLE_EQ(over[1], 1999.0);
  EXPECT_FALSE(within_band(out, nullptr, b, 3, 2));
  const double wider[3] = {0.2, 0.0, 0.0};
  EXPECT_TRUE(within_band(out, nullptr, b, 3, 2, nullptr, wider));
  // No load: the soil's push on the piles at rest sets the scale; with neither, one pound
  // (4.448E-3 kN).
  const double rest[3] = {0.0, 300.0, 4.0e4};
  EXPECT_DOUBLE_EQ(balance_force_scale(*m, none, rest, 3, 2, L), 1000.0);
  EXPECT_DOUBLE_EQ(balance_force_scale(*m, none, none, 3, 2, L), 1.0);
  m->IUNITS = 2;
  EXPECT_DOUBLE_EQ(balance_force_scale(*m, none, none, 3, 2, L), 4.448222e-3);
  m->IUNITS = 1;
  // Piles carried by a moving soil with no load: the band of one pound, 0.01 lb, and the
  // round-off of rows of 1E9 lb, 0.1 lb.
  const EquilibriumBand u = equilibrium_band(*m, none, 1.0, 3, 2, L);
  const double round[3] = {0.1, -0.1, 0.4}, beyond[3] = {0.1101, 0.0, 0.0};
  EXPECT_TRUE(within_band(round, rows, u, 3, 2));
  EXPECT_FALSE(within_band(round, nullptr, u, 3, 2));
  EXPECT_FALSE(within_band(beyond, rows, u, 3, 2));
  // The moments' band is the force scale times the lever however small they are: the unit
  // force of SI (4.448E-3 kN) over a lever of 1 m, 4.448E-5 kN-m at a TOLCAP of 0.01, not a
  // hundredth of a unit moment.
  EXPECT_DOUBLE_EQ(equilibrium_band(*m, none, 4.448222e-3, 3, 2, 1.0).moment, 0.01 * 4.448222e-3);
}

// The closures are fine for the band when what they leave in the rows' forces is within it
// (kFine) at every freedom; a settled state is converged within a hundredth of the band.
TEST(IterationRules, ClosuresFineForTheBand) {
  const EquilibriumBand b{5.0, 200.0};
  EXPECT_DOUBLE_EQ(kFine, 1.0);
  EXPECT_DOUBLE_EQ(kTight, 0.01);
  const double fine[3] = {4.9, 0.0, 199.0}, force[3] = {5.1, 0.0, 0.0}, moment[3] = {0.0, 0.0, 201.0};
  EXPECT_TRUE(closures_fine(fine, b, 3, 2));
  EXPECT_FALSE(closures_fine(force, b, 3, 2));
  EXPECT_FALSE(closures_fine(moment, b, 3, 2));
  // The share of what they leave that the band allows, at the freedom that needs most; a
  // closure that is not a number allows nothing.
  const double twice[3] = {1.0, 0.0, 400.0}, nan[3] = {std::nan(""), 0.0, 0.0};
  EXPECT_DOUBLE_EQ(closure_share(twice, b, 3, 2), 0.5);
  EXPECT_DOUBLE_EQ(closure_share(force, b, 3, 2), 5.0 / 5.1);
  EXPECT_EQ(closure_share(nan, b, 3, 2), 0.0);
}

// Where the closures are not fine, the pile solutions close finer by the share the band
// allows over 4, at least 10 and at most 100 times, rounded down to 1, 2.5 or 5 times a
// power of ten: a closure a little out costs a tenfold, one far out a hundredfold.
TEST(IterationRules, PileSolutionsCloseAsMuchFinerAsTheBandAsks) {
  EXPECT_DOUBLE_EQ(kFinerMargin, 4.0);
  struct Case {
    double tol, share, finer;
  } cases[] = {
      {1.0e-6, 0.98, 1.0e-7},   // a tenth at least
      {1.0e-6, 0.2, 5.0e-8},    // 0.2 / 4
      {1.0e-6, 0.1, 2.5e-8},    // 0.1 / 4
      {2.54e-8, 0.2, 1.0e-9},   // 1.27E-9 rounded down
      {1.0e-6, 0.01, 1.0e-8},   // a hundredth at most
      {1.0e-6, 0.0, 1.0e-8},    // a closure that is not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    EXPECT_NEAR(finer_tolerance(c.tol, c.share), c.finer, 1.0e-12 * c.finer);
  }
}

// The watch of the residual: stalled once the best of the last five residuals is not below
// nine tenths of the best before them. A crawl that takes 3 % off an iteration, or a fall
// that resumes, goes on, and so does a fall followed by a rise while the fall is among the
// last five; a cycle between two states, or a residual held, stalls.
TEST(IterationRules, TheResidualStallsWhenItStopsFalling) {
  EXPECT_EQ(ResidualWatch::kPatience, 5);
  EXPECT_DOUBLE_EQ(ResidualWatch::kFall, 0.9);
  ResidualWatch crawl;
  crawl.start(1.0);
  double phi = 1.0;
  for (int k = 0; k < 30; ++k) {
    phi *= 0.97;
    crawl.note(phi);
    EXPECT_FALSE(crawl.stalled()) << k;
  }
  ResidualWatch cycle;
  cycle.start(1.0);
  const double two[2] = {0.5, 0.6};
  for (int k = 0; k < 5; ++k) {
    cycle.note(two[k % 2]);
    EXPECT_FALSE(cycle.stalled()) << k;  // the fall from 1.0 to 0.5 is within the last five
  }
  cycle.note(0.6);
  EXPECT_TRUE(cycle.stalled());
  // A residual that held for four iterations and then fell by a tenth goes on.
  ResidualWatch held;
  held.start(1.0);
  for (int k = 0; k < 4; ++k) held.note(1.0);
  held.note(0.89);
  EXPECT_FALSE(held.stalled());
  ResidualWatch just;
  just.start(1.0);
  for (int k = 0; k < 4; ++k) just.note(1.0);
  just.note(0.91);
  EXPECT_TRUE(just.stalled());
  // A fall to a half and a rise to 0.95 after it: the best residual of the last five is the
  // half, so the attempt goes on (the last one alone, 0.95, is not below 0.9 of the start);
  // it stalls once the fall is more than five iterations back.
  ResidualWatch rose;
  rose.start(1.0);
  rose.note(0.5);
  for (int k = 0; k < 4; ++k) rose.note(0.95);
  EXPECT_FALSE(rose.stalled());
  rose.note(0.95);
  EXPECT_TRUE(rose.stalled());
}

// The one rule of an attempt's end, case by case: converged with the closures fine (or at
// their floor) when the movement has settled within a hundredth of the band (settled), or
// when the residual can fall no further within the band (at the closures' floor); the
// closures of the answer closed finer as soon as it lies in the band, where they are not
// fine; stalled or without descent outside the band, failed; and failed past MAXITFND, not
// before. A step below the full load is no answer, only the start of the next step: it has
// converged once its residual lies in the band (a step in the band), and coarse closures
// that leave it there do not hold it (they close finer only where they keep it out of the
// band).
TEST(IterationRules, TheOneRuleOfAnAttemptsEnd) {
  struct Case {
    const char* what;
    bool within, tight, fine, settled, stalled, no_descent, can_refine;
    int kiter;
    AttemptEnd end;
    bool answer = true;
    bool cause = false;
    bool creeping = false;
  };
  const int maxit = 100;
  const Case cases[] = {
      {"a hundredth of the band, settled, fine", true, true, true, true, false, false, true, 3, AttemptEnd::kSettled},
      {"in the band, settled", true, false, true, true, false, false, true, 3, AttemptEnd::kGoOn},
      {"a hundredth of the band, not settled yet", true, true, true, false, false, false, true, 3, AttemptEnd::kGoOn},
      {"in the band, the residual stalled", true, false, true, false, true, false, true, 9, AttemptEnd::kClosureFloor},
      {"in the band, closures coarse", true, false, false, false, false, false, true, 3, AttemptEnd::kFinerPiles},
      {"in the band, closures coarse at their floor", true, false, false, false, false, false, false, 3,
       AttemptEnd::kGoOn},
      {"in the band, no descent", true, false, true, false, false, true, true, 9, AttemptEnd::kClosureFloor},
      {"settled, closures coarse", true, true, false, true, false, false, true, 3, AttemptEnd::kFinerPiles},
      {"settled, closures at their floor", true, true, false, true, false, false, false, 3, AttemptEnd::kSettled},
      {"settled out of the band", false, false, true, true, false, false, true, 3, AttemptEnd::kGoOn},
      {"stalled out of the band, closures fine", false, false, true, false, true, false, true, 9, AttemptEnd::kStalled},
      {"stalled out of the band, closures coarse", false, false, false, false, true, false, true, 9,
       AttemptEnd::kFinerPiles},
      {"stalled, closures coarse at their floor", false, false, false, false, true, false, false, 9,
       AttemptEnd::kStalled},
      {"no descent out of the band", false, false, true, false, false, true, true, 9, AttemptEnd::kNoDescent},
      {"no descent, closures coarse", false, false, false, false, false, true, true, 9, AttemptEnd::kFinerPiles},
      {"at the limit", false, false, true, false, false, false, true, maxit, AttemptEnd::kGoOn},
      {"past the limit", false, false, true, false, false, false, true, maxit + 1, AttemptEnd::kIterationLimit},
      {"converged past the limit", true, true, true, true, false, false, true, maxit + 1, AttemptEnd::kSettled},
      {"below the full load, settled, closures coarse", true, true, false, true, false, false, true, 3,
       AttemptEnd::kSettled, false},
      {"below the full load, in the band, not settled", true, false, true, false, false, false, true, 3,
       AttemptEnd::kStepInBand, false},
      {"below the full load, settled out of the band", false, false, true, true, false, false, true, 3,
       AttemptEnd::kGoOn, false},
      {"below the full load, stalled in the band, closures coarse", true, false, false, false, true, false, true, 9,
       AttemptEnd::kClosureFloor, false},
      {"below the full load, stalled out of the band, closures coarse", false, false, false, false, true, false,
       true, 9, AttemptEnd::kFinerPiles, false},
      {"below the full load, no descent, closures coarse", false, false, false, false, false, true, true, 9,
       AttemptEnd::kFinerPiles, false},
      // The analysis found what keeps it from the band: finer closures cannot free it.
      {"stalled out of the band, closures coarse, a cause found", false, false, false, false, true, false, true, 9,
       AttemptEnd::kStalled, true, true},
      {"no descent, closures coarse, a cause found", false, false, false, false, false, true, true, 9,
       AttemptEnd::kNoDescent, true, true},
      {"in the band, closures coarse, a cause found", true, false, false, false, false, false, true, 3,
       AttemptEnd::kFinerPiles, true, true},
      // Steps that creep outside the band fail the attempt, before finer closures are tried
      // (they do not make the steps longer); in the band they end nothing.
      {"creeping out of the band", false, false, true, false, false, false, true, 9, AttemptEnd::kCreeping, true,
       false, true},
      {"creeping and stalled out of the band, closures coarse", false, false, false, false, true, false, true, 9,
       AttemptEnd::kCreeping, true, false, true},
      {"creeping in the band, not settled", true, false, true, false, false, false, true, 9, AttemptEnd::kGoOn,
       true, false, true},
      {"creeping in the band, settled", true, true, true, true, false, false, true, 9, AttemptEnd::kSettled, true,
       false, true},
      {"below the full load, creeping in the band", true, false, true, false, false, false, true, 9,
       AttemptEnd::kStepInBand, false, false, true},
  };
  for (const Case& c : cases) {
    Judgement j;
    j.within = c.within;
    j.tight = c.tight;
    j.fine = c.fine;
    j.settled = c.settled;
    j.stalled = c.stalled;
    j.no_descent = c.no_descent;
    j.can_refine = c.can_refine;
    j.answer = c.answer;
    j.cause = c.cause;
    j.creeping = c.creeping;
    j.kiter = c.kiter;
    j.maxit = maxit;
    EXPECT_EQ(attempt_end(j), c.end) << c.what;
  }
  // Every end that fails an attempt has its words on the run log, and every end that
  // converges one its own; the others none.
  const AttemptEnd failing[] = {AttemptEnd::kStalled,   AttemptEnd::kNoDescent, AttemptEnd::kCreeping,
                                AttemptEnd::kIterationLimit, AttemptEnd::kPilesOpen, AttemptEnd::kSingular};
  const AttemptEnd converging[] = {AttemptEnd::kSettled, AttemptEnd::kClosureFloor, AttemptEnd::kStepInBand};
  for (const AttemptEnd e : failing) {
    EXPECT_NE(end_words(e), nullptr);
    EXPECT_EQ(converged_words(e), nullptr);
    EXPECT_FALSE(converges(e));
  }
  for (const AttemptEnd e : converging) {
    EXPECT_NE(converged_words(e), nullptr);
    EXPECT_EQ(end_words(e), nullptr);
    EXPECT_TRUE(converges(e));
  }
  for (const AttemptEnd e : {AttemptEnd::kGoOn, AttemptEnd::kFinerPiles}) {
    EXPECT_EQ(end_words(e), nullptr);
    EXPECT_EQ(converged_words(e), nullptr);
    EXPECT_FALSE(converges(e));
  }
}

}  // namespace
}  // namespace torva
