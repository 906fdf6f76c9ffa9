// Results of a closed lateral pile shape (3-D) and their store.
#include <cmath>

#include "pile/axforce.h"
#include "pile/llp3d.h"
#include "pile/matinv.h"
#include "pile/node.h"
#include "pile/piletorq.h"
#include "soil/lookups.h"

namespace torva {

void ROTPILE(const Model& m, int g, double x, double y, double z, double& X, double& Y,
             double& Z) {
  const double a = m.ALPHA(g), b = m.BETA(g), t = m.THETA(g);
  const double y1 = y * std::cos(t) - z * std::sin(t);
  const double z1 = y * std::sin(t) + z * std::cos(t);
  X = x * std::sin(b) - y1 * std::cos(b);
  const double w = x * std::cos(b) + y1 * std::sin(b);
  Y = w * std::cos(a) - z1 * std::sin(a);
  Z = w * std::sin(a) + z1 * std::cos(a);
}

namespace {

// Node quantities of the result store, by their place in it.
enum NodeQuantity {
  kMov, kY, kZ, kYZ, kGX, kGY, kGZ, kGR, kMY, kMZ, kMR, kFY, kFZ, kFR, kPY, kPZ, kPR, kFax,
  kSig, kEIz, kEIy, kDLy, kDLz, kRM, kRV
};
static_assert(kRV + 1 == NNODEQ, "one name for each node quantity");

// The equivalent-stiffness pass: the head's axial and torsional stiffnesses (the curves'
// slope next to the origin where the head does not move) and the springs' stiffnesses of
// the two planes at the nodes, with their depths.
void store_equivalent_stiffness(Model& m, int g, int N, double h, double P, double Tq,
                                const double u[6], const Llp3dScratch& s) {
  constexpr double tiny = 1.0e-14;
  m.EQTOP(g, 1) = P;
  // With no axial movement (or rotation) the slope of the curve next to the origin,
  // scaled like the head force by the row's axial-load factor.
  m.EQTOP(g, 2) = std::abs(u[0]) > tiny ? P / u[0] : AXSLOPE(m, g, 1) * m.AXFAC(g);
  m.EQTOP(g, 3) = std::abs(u[3]) > tiny ? Tq / u[3] : TRSLOPE(m, g, 1);
  m.EQDEPN(g, 0) = h;
  for (int mm = 4; mm <= N; ++mm) {
    m.EQDEPN(g, mm) = (mm - 4) * h;
    const double yy = s.y(mm), zz = s.z(mm);
    m.EQKN(g, mm) = std::abs(yy) > tiny ? s.Es(mm) * yy / yy : 0.0;
    m.EQKN2(g, mm) = std::abs(zz) > tiny ? s.Es(mm) * zz / zz : 0.0;
  }
}

// Slopes of the two planes (into thy, thz) and their bending moments (with the sign of the
// head moments) at entries 4..N+1; the tip carries no moment.
void slopes_and_moments(int N, double h, const Llp3dScratch& s, NodeVec& thy, NodeVec& thz,
                        NodeVec* q) {
  const double h2 = h * h;
  NodeVec &mY = q[kMY], &mZ = q[kMZ];
  for (int mm = 4; mm <= N + 1; ++mm) {
    thy(mm) = (s.y(mm + 1) - s.y(mm - 1)) / (2.0 * h);
    thz(mm) = (s.z(mm + 1) - s.z(mm - 1)) / (2.0 * h);
    mY(mm) = -s.EIz(mm) * (s.y(mm - 1) - 2.0 * s.y(mm) + s.y(mm + 1)) / h2;
    mZ(mm) = -s.EIy(mm) * (s.z(mm - 1) - 2.0 * s.z(mm) + s.z(mm + 1)) / h2;
  }
  mY(N) = mZ(N) = 0.0;  // the tip carries no moment
}

// Shears of the two planes. At the head, the head's own lateral forces (the soil reactions
// less the loads, summed over the pile). A difference of the moments there, one-sided,
// misses the head node's share of the soil reaction: a 1.2 m shaft with its head 1 m into
// weak rock showed 196 of its 400 kN at 40 increments. Below the head, the moments' central
// difference with the axial force times the slope.
void shears(int N, double h, double Vy, double Vz, const Llp3dScratch& s, const NodeVec& thy,
            const NodeVec& thz, NodeVec* q) {
  const NodeVec &mY = q[kMY], &mZ = q[kMZ];
  NodeVec &fY = q[kFY], &fZ = q[kFZ];
  fY(4) = Vy;
  fZ(4) = Vz;
  for (int mm = 5; mm <= N; ++mm) {
    fY(mm) = s.Pax(mm) * thy(mm) - (mY(mm + 1) - mY(mm - 1)) / (2.0 * h);
    fZ(mm) = s.Pax(mm) * thz(mm) - (mZ(mm + 1) - mZ(mm - 1)) / (2.0 * h);
  }
}

// At every node: the soil reactions, the combined stress and, for a load combination, the
// moment and shear capacity ratios.
void reactions_stresses_ratios(const Model& m, int g, int t, int N, const Llp3dScratch& s,
                               NodeVec* q) {
  const NodeVec &mY = q[kMY], &mZ = q[kMZ], &fY = q[kFY], &fZ = q[kFZ];
  NodeVec &pY = q[kPY], &pZ = q[kPZ], &sig = q[kSig], &rM = q[kRM], &rV = q[kRV];
  const bool combination = m.ICOMB != 0;
  constexpr double cap_tiny = double(1.0e-14f);
  for (int mm = 4; mm <= N; ++mm) {
    const int k = mm - 3;
    const double x = m.DEPAX(g, k);
    // Soil reactions: the spring forces of the analysis, Es times the pile's movement
    // relative to the soil (the deflection itself where the soil does not move).
    pY(mm) = s.Es(mm) * (s.y(mm) - s.smy(k));
    pZ(mm) = s.Es(mm) * (s.z(mm) - s.smz(k));
    // Extreme-fibre bending stresses of the two planes combined, plus the axial stress;
    // a section without area or inertia contributes no stress.
    const double D = SECDIAM(m, g, t, x);
    const double iz = SECIZ(m, g, t, x), iy = SECIY(m, g, t, x), A = SECAREA(m, g, t, x);
    const double sy = iz > 0.0 ? mY(mm) * D / (2.0 * iz) : 0.0;
    const double sz = iy > 0.0 ? mZ(mm) * D / (2.0 * iy) : 0.0;
    sig(mm) = (A > 0.0 ? std::abs(s.Pax(mm)) / A : 0.0) + std::sqrt(sy * sy + sz * sz);
    if (combination) {  // capacity ratios are kept for load combinations only
      const double mn = SECMN(m, g, t, x), vn = SECVN(m, g, t, x);
      if (mn > cap_tiny && m.RFBEND != 0.0)
        rM(mm) = std::sqrt(mY(mm) * mY(mm) + mZ(mm) * mZ(mm)) / mn / m.RFBEND;
      if (vn > cap_tiny && m.RFSHEAR != 0.0)
        rV(mm) = std::sqrt(fY(mm) * fY(mm) + fZ(mm) * fZ(mm)) / vn / m.RFSHEAR;
    }
  }
}

// The pile-top values to the envelopes: the head displacement and the force the pile
// carries at its head, in global and in local axes, with the head's combined stress.
void store_head_values(Model& m, int g, double P, double Tq, double Vy, double Vz, double My,
                       double Mz, const double u[6], const double QT[36], double head_stress) {
  const double f[6] = {P, Vy, Vz, Tq, -Mz, My};
  double UG[6], FG[6];
  MATVEC6(UG, QT, u);
  MATVEC6(FG, QT, f);
  PILEENV(m, g, head_stress, UG, u, FG, f);
}

// The node quantities in the order of the store: the moments as +EI y'', the resultants of
// the two planes, the axial movement and force, the displacement in global axes, the
// rigidities and the distributed loads of the last solve.
void node_quantities(const Model& m, int g, int N, double P, const NodeVec& MOV,
                     const NodeVec& FAX, const Llp3dScratch& s, NodeVec* q) {
  const bool axdist = m.IAXVAR != 0 && m.LSNO(g) <= 0;
  for (int mm = 4; mm <= N; ++mm) {
    q[kMY](mm) = -q[kMY](mm);  // stored as +EI y''
    q[kMZ](mm) = -q[kMZ](mm);
    q[kY](mm) = s.y(mm);
    q[kZ](mm) = s.z(mm);
    q[kYZ](mm) = VLEN2(s.y(mm), s.z(mm));
    q[kMR](mm) = VLEN2(q[kMY](mm), q[kMZ](mm));
    q[kFR](mm) = VLEN2(q[kFY](mm), q[kFZ](mm));
    q[kPR](mm) = VLEN2(q[kPY](mm), q[kPZ](mm));
    q[kMov](mm) = axdist ? MOV(mm) : 0.0;
    q[kFax](mm) = axdist ? FAX(mm) : P;
    ROTPILE(m, g, q[kMov](mm), s.y(mm), s.z(mm), q[kGX](mm), q[kGY](mm), q[kGZ](mm));
    q[kGR](mm) = VLEN2(q[kGY](mm), q[kGZ](mm));
    q[kEIz](mm) = s.EIz(mm);
    q[kEIy](mm) = s.EIy(mm);
    q[kDLy](mm) = s.qy0(mm);
    q[kDLz](mm) = s.qz0(mm);
  }
}

// The node quantities gathered into one block and stored with their envelopes. Quantities
// 12 and 13 beyond the tip, and the slopes, are not stored.
void store_node_quantities(Model& m, int g, int N, double h, Llp3dScratch& s) {
  const NodeVec* q = s.res;
  const NodeVec* const A[NNODEQ] = {&q[0],  &q[1],  &q[2],  &q[3],  &q[4],  &q[5],  &q[6],
                                    &q[7],  &q[8],  &q[9],  &q[10], &q[11], &q[12], &q[13],
                                    &q[14], &q[15], &q[16], &q[17], &q[18], &q[19], &q[20],
                                    &q[21], &q[22], &q[23], &q[24]};
  PACKNODE(s.block, A);
  NODEENV(m, g, N, m.NDIM, h, s.block);
}

}  // namespace

void LLP3DRES(Model& m, int g, double P, double Tq, double Vy, double Vz, double My, double Mz,
              const double u[6], const double QT[36], const NodeVec& MOV, const NodeVec& FAX,
              Llp3dScratch& s) {
  const auto [t, n, N, h] = pile_layout(m, g);
  if (m.IOPASS == 2) {
    store_equivalent_stiffness(m, g, N, h, P, Tq, u, s);
    return;
  }
  NodeVec* q = s.res;
  for (int k = 0; k < NNODEQ; ++k) q[k].fill(0.0);
  NodeVec &thy = s.um, &thz = s.Espm;  // scratch reused for the slopes
  slopes_and_moments(N, h, s, thy, thz, q);
  shears(N, h, Vy, Vz, s, thy, thz, q);
  reactions_stresses_ratios(m, g, t, N, s, q);
  store_head_values(m, g, P, Tq, Vy, Vz, My, Mz, u, QT, q[kSig](4));
  node_quantities(m, g, N, P, MOV, FAX, s, q);
  store_node_quantities(m, g, N, h, s);
}

}  // namespace torva
