// The frame's node loop over one soil layer of a pile row (py_frame), in its steps: the
// node's values, its curve derived or taken from the kept constants, its points; the kept
// constants of a row's nodes (their keys, a call's recorded steps and their replay). The
// routine of each criterion runs it with its criterion (soil_py/pyframe.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "soil_py/pyframe.h"

namespace torva::pyf {

// The kept curve constants of the PYCURVE call running on this thread (null: none).
inline thread_local PyKept* tl_kept = nullptr;
struct KeptScope {
  PyKept* prev;
  explicit KeptScope(PyKept* k) : prev(tl_kept) { tl_kept = k; }
  ~KeptScope() { tl_kept = prev; }
  KeptScope(const KeptScope&) = delete;
  KeptScope& operator=(const KeptScope&) = delete;
};

// The inputs of the curve constants of a layer's nodes on a row (lk) and of one node
// (nk), as compared bit by bit with the kept ones. The row and the row of its group factors
// enter only through their values, so rows with the same inputs share constants; a
// criterion that reads the group factors as it evaluates a curve takes them from the node
// in hand (PyNode::pmult, ymult), which a kept entry's frame holds as the row took them.
inline void kept_layer_key(const Model& m, const PyNode& nd, double* lk) {
  const int g = nd.g, L = nd.L;
  const double v[] = {double(m.PYGEN), double(nd.t),
                      double(m.LTYPE(L)), nd.modset ? 1.0 : 0.0, m.HEADDEP(g), m.FREELEN(g),
                      m.GSDEPTH(g), m.LTOP(L), m.LBOT(L), double(m.ISTATIC), m.CYCLES,
                      nd.pmult, nd.ymult, double(m.IPYOUT),
                      double(m.ICAPOPT), m.CAPWEFF, m.CAPTHK, m.DIAREF, double(m.IUNITS),
                      m.SMALL, double(m.NLAYER), double(m.IPYMOD), double(m.PMODTAB(g))};
  static_assert(sizeof(v) / sizeof(double) <= PYKEEP_LKEY);
  std::fill(lk, lk + PYKEEP_LKEY, 0.0);
  std::copy(std::begin(v), std::end(v), lk);
}
inline void kept_node_key(const Model& m, const PyNode& nd, double* nk) {
  const double v[] = {double(nd.L), double(nd.n), double(nd.pass), nd.capw ? 1.0 : 0.0,
                      nd.first ? 1.0 : 0.0, nd.last ? 1.0 : 0.0, nd.d, nd.h, nd.x, nd.pf,
                      nd.yf, m.DEPAX(nd.g, nd.n), m.EQDEPTH(nd.g, nd.L)};
  static_assert(sizeof(v) / sizeof(double) <= PYKEEP_NKEY);
  std::fill(nk, nk + PYKEEP_NKEY, 0.0);
  std::copy(std::begin(v), std::end(v), nk);
}
inline constexpr int NKEY_EQDEPTH = 12;  // the equivalent depth's place in the node key

// Whether two keys agree bit by bit.
template <int N>
inline bool same_key(const double (&a)[N], const double (&b)[N]) {
  return same_bits(a, b, N);
}

// Whether criterion C keeps the frame's own resist (frame_resist with the row's factors).
template <class C>
inline constexpr bool frame_rule_v =
    std::is_same_v<decltype(&C::resist),
                   void (PyCrit<C, C::code, C::routine>::*)(const PyNode&, double, double&,
                                                            double&)>;

// The replay's node visits of layer L. `Plain`: no soil movement and group factors of 1,
// for a criterion with the frame's own resist; the same values with fewer tests per node.
template <class C, bool Plain>
const PyKeptNode* py_replay_steps(PyKept& kept, int L, const NodeArr& y, NodeArr& Es,
                                  const NodeArr& smy, const NodeArr& smz, NodeArr& psm,
                                  NodeArr& p, double small, double pmult, double ymult,
                                  bool movement, bool relative) {
  constexpr bool frame_rule = frame_rule_v<C>;
  static_assert(frame_rule || !Plain);
  const PyKeptNode* lastkn = nullptr;  // the last node evaluated leaves its PUSUM
  for (int i = kept.lstep[L - 1][0]; i < kept.lstep[L - 1][1]; ++i) {
    const PyKeptStep st = kept.steps[i];
    const int n = st.n;
    if (!st.curve) {
      Es(n) = 0.0;
      continue;
    }
    PyKeptNode& kn = kept.node[st.pass - 1][n - 1];
    const PyNode& nd = *reinterpret_cast<const PyNode*>(kn.frame);
    C* cur = reinterpret_cast<C*>(kn.state);
    lastkn = &kn;
    const double yn = y(n);
    const double msm = !Plain && movement ? std::sqrt(smy(n) * smy(n) + smz(n) * smz(n)) : 0.0;
    const double yv = !Plain && relative ? std::abs(yn - msm) : std::abs(yn);
    double pc = 0.0, es = 0.0;
    if constexpr (Plain) {
      frame_resist_at(*cur, nd, yv, small, 1.0, 1.0, pc, es);
    } else if constexpr (frame_rule) {
      frame_resist_at(*cur, nd, yv, small, pmult, ymult, pc, es);
    } else {
      cur->resist(nd, yv, pc, es);
    }
    const double pm = Plain ? pc : pc * pmult;
    if (nd.capw) cur->cap_store(nd, yv, pc);
    Es(n) = es;
    if (!Plain && relative) psm(n) = es * msm;
    double r = yn <= msm ? pm : -pm;
    if (nd.modset) r *= nd.pf;
    p(n) = r;
  }
  return lastkn;
}

// The most each curve of layer L gives up to its node's deflection, from the node visits
// recorded in `kept`, as the node loop below writes it under a PyMostScope (node_points).
template <class C>
void py_replay_most(const Model& m, const PyKept& kept, int L, const NodeArr& y, const NodeArr& smy,
                    const NodeArr& smz, double pmult, double ymult) {
  const bool relative = m.IPYOUT == 0 && m.NSMPT > 0;
  for (int i = kept.lstep[L - 1][0]; i < kept.lstep[L - 1][1]; ++i) {
    const PyKeptStep st = kept.steps[i];
    if (!st.curve) continue;
    const PyKeptNode& kn = kept.node[st.pass - 1][st.n - 1];
    const PyNode& nd = *reinterpret_cast<const PyNode*>(kn.frame);
    if (!nd.analysis || nd.capw) continue;
    const C& cur = *reinterpret_cast<const C*>(kn.state);
    if (!cur.can_fall()) continue;
    const int n = st.n;
    const double msm = relative ? std::sqrt(smy(n) * smy(n) + smz(n) * smz(n)) : 0.0;
    const double yv = relative ? std::abs(y(n) - msm) : std::abs(y(n));
    if (yv < py_linear_step(m)) continue;
    const double s = y_stretch(ymult, nd);
    double most = cur.most_below(s == 1.0 ? yv : yv / s) * pmult;
    if (nd.modset) most *= nd.pf;
    (*py_most_out)(n) = most;
  }
}

// The springs of layer L from the node visits recorded in `kept` (see PyKept): the same
// steps as the node loop below takes when every node's constants are kept.
template <class C>
void py_replay(Model& m, PyKept& kept, int L, RowFactors rf, const NodeArr& y, NodeArr& Es,
               const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  static_assert(std::is_trivially_copyable_v<PyNode> && sizeof(PyNode) <= PYKEEP_NODE &&
                alignof(PyNode) <= 8);
  const int g = kept.g;
  SETGSDEPTH(m, g);
  const bool movement = m.NSMPT > 0, relative = m.IPYOUT == 0 && movement;
  const double pmult = rf.p, ymult = rf.y, small = m.SMALL;
  // The lean form where the criterion allows it (else both calls take the full one).
  constexpr bool lean = frame_rule_v<C>;
  const PyKeptNode* lastkn =
      lean && !movement && pmult == 1.0 && ymult == 1.0
          ? py_replay_steps<C, lean>(kept, L, y, Es, smy, smz, psm, p, small, pmult, ymult,
                                     movement, relative)
          : py_replay_steps<C, false>(kept, L, y, Es, smy, smz, psm, p, small, pmult, ymult,
                                      movement, relative);
  if (lastkn) m.PUSUM(g, L) = lastkn->pusum;
  if constexpr (C::kFalls)
    if (py_most_out) py_replay_most<C>(m, kept, L, y, smy, smz, pmult, ymult);
}

// The fields of the frame's node that hold for every node of layer L on row g: the row, the
// row whose group factors apply, the pile property, the layer and the modes of the call.
inline PyNode layer_node(const Model& m, int t, int L, int g, RowFactors rf) {
  PyNode nd;
  nd.g = g;
  nd.pmult = rf.p;
  nd.ymult = rf.y;
  nd.t = t;
  nd.L = L;
  nd.plot = is_plot(m);
  nd.print = is_print(m);
  nd.analysis = m.IPYPRT == 0;
  nd.modset = m.IPYMOD == 1 && m.PMODTAB(g) >= 1;
  return nd;
}

// Whether the node's pass treats it (incap: its depth lies within the cap's thickness above
// the head): the embedded-cap pass prints or plots only a node within the cap, and in print
// mode with the passive block the other pass leaves such a node to it.
inline bool pass_treats(const Model& m, const PyNode& nd, bool incap) {
  if (nd.pass == 1 && !nd.analysis && !incap) return false;
  if (nd.pass == 2 && nd.print && passive_block(m) && incap) return false;
  return true;
}

// The values of node nd.n at depth nd.d in its pass: whether it takes the cap width, its place
// in the layer (n1, n2 its first and last node), the spacing to the next node (none beyond
// the tip, node `last`), the factors along depth, the ground surface, no spring yet
// (Es(n) = 0), the depth below the ground and, in plot mode, the words of the curve-data file.
template <class C>
inline void node_values(Model& m, PyNode& nd, int n1, int n2, int last, NodeArr& Es) {
  const int g = nd.g, n = nd.n;
  nd.capw = nd.pass == 1 && passive_block(m);
  nd.first = n == n1;
  nd.last = n == n2;
  nd.h = n + 1 <= last ? m.DEPN(g, n + 1) - nd.d : 0.0;
  nd.pf = nd.yf = 1.0;
  if (m.IPYMOD == 1) {
    int set;
    PYMODFAC(m, g, set, nd.d, nd.pf, nd.yf);
  }
  SETGSDEPTH(m, g);
  Es(n) = 0.0;
  nd.x = nd.d - m.FREELEN(g) - m.HEADDEP(g);
  if (nd.plot) {
    if (C::row.plot >= 0) m.IPLTCRV = C::row.plot;
    m.IPLTGS = nd.x >= TOL6 ? 1 : 0;
    m.PLCHR = nd.x;
  }
}

// The kept constants (PyKept, null: none kept) of one call of the frame on layer L with
// criterion C: the version of the layer's inputs, whether every node so far was taken from
// the kept entries (`chain`), and the criterion state of the node in hand (`cur`: the
// frame's own `c`, or a kept entry's). Constructed at the start of the call: it marks the
// layer as the frame's, starts its recorded steps and checks the layer's inputs (new inputs
// take a new version, which no node has yet).
template <class C>
struct KeptLayer {
  PyKept* const kept;
  const int L;
  C& c;
  C* cur;
  bool chain;
  unsigned long long lversion = 0;

  KeptLayer(Model& m, PyKept* k, const PyNode& nd, C& own)
      : kept(k), L(nd.L), c(own), cur(&own), chain(k != nullptr) {
    if (!kept) return;
    kept->framed[L - 1] = true;
    kept->lstep[L - 1][0] = kept->lstep[L - 1][1] = kept->nsteps;
    SETGSDEPTH(m, nd.g);
    double lk[PYKEEP_LKEY];
    kept_layer_key(m, nd, lk);
    if (kept->lversion[L - 1] == 0 || !same_key(lk, kept->lkey[L - 1])) {
      std::memcpy(kept->lkey[L - 1], lk, sizeof lk);
      kept->lversion[L - 1] = ++kept->versions;
      chain = false;
    }
    lversion = kept->lversion[L - 1];
  }
  KeptLayer(const KeptLayer&) = delete;
  KeptLayer& operator=(const KeptLayer&) = delete;

  // A visit that can be replayed: recorded while every node so far is kept.
  void record(int pass, int n, bool curve) {
    if (!kept || !kept->replayable) return;
    if (kept->nsteps >= int(std::size(kept->steps))) {
      kept->replayable = false;
      return;
    }
    kept->steps[kept->nsteps++] = PyKeptStep{short(pass), short(n), curve};
    kept->lstep[L - 1][1] = kept->nsteps;
  }

  // The frame's own state as the node in hand: a copy of the kept entry's it held.
  void own_state() {
    if (cur != &c) std::memcpy(static_cast<void*>(&c), static_cast<const void*>(cur), sizeof(C));
    cur = &c;
  }

  // Whether the node's kept entry (kn, null when nothing is kept) holds its constants. On a
  // miss the entry is given the node's inputs and this layer's version, not yet valid, and
  // every later node of the call derives its own.
  bool find(const Model& m, const PyNode& nd, PyKeptNode*& kn) {
    kn = nullptr;
    if (!kept) return false;
    kn = &kept->node[nd.pass - 1][nd.n - 1];
    double key[PYKEEP_NKEY];
    kept_node_key(m, nd, key);
    const bool eqstep = kEqDepth<C> && L >= 2 && nd.first && m.IPYOUT == 0 &&
                        m.EQDEPTH(nd.g, L) < TOL6;
    const bool hit = chain && !eqstep && kn->valid && kn->version == lversion &&
                     same_key(key, kn->key);
    if (!hit) {
      chain = false;
      kn->valid = false;
      kn->version = lversion;
      std::memcpy(kn->key, key, sizeof key);
    }
    return hit;
  }

  // The node's constants from its kept entry: its width, curve depth, criterion state and the
  // layer's integral of the ultimate resistance up to it.
  void take(Model& m, PyNode& nd, PyKeptNode& kn) {
    nd.D = kn.D;
    nd.xe = kn.xe;
    // The entry may come from another row with the same inputs: a replay sees this one.
    std::memcpy(static_cast<void*>(kn.frame), static_cast<const void*>(&nd), sizeof nd);
    cur = reinterpret_cast<C*>(kn.state);
    m.PUSUM(nd.g, L) = kn.pusum;
    record(nd.pass, nd.n, true);
  }

  // The constants just derived for the node, stored into its entry (found a miss by find).
  void store(const Model& m, const PyNode& nd, PyKeptNode& kn) {
    const int g = nd.g;
    kn.key[NKEY_EQDEPTH] = m.EQDEPTH(g, L);
    kn.D = nd.D;
    kn.xe = nd.xe;
    kn.pusum = m.PUSUM(g, L);
    // The node as a hit sees it: its key holds every field but D and xe.
    std::memcpy(static_cast<void*>(kn.frame), static_cast<const void*>(&nd), sizeof nd);
    std::memcpy(static_cast<void*>(kn.state), static_cast<const void*>(&c), sizeof(C));
    kn.valid = true;
    // An equivalent depth still unset derives this node again in the next call.
    if (kEqDepth<C> && L >= 2 && nd.first && m.IPYOUT == 0 && m.EQDEPTH(g, L) < TOL6)
      kept->replayable = false;
    record(nd.pass, nd.n, true);
  }
};

// The depth xe at which criterion C reads the node's curve: the depth below the ground in
// layer 1 and for a criterion without an equivalent-depth rule; in a lower layer its
// equivalent depth plus the node's depth below the layer top. The equivalent depth is found
// at the layer's first node of an analysis while it is unset: the plain depth below a layer
// of the same code or where the criterion's own test says so, else by its rule.
template <class C>
inline void curve_depth(Model& m, C& c, PyNode& nd) {
  nd.xe = nd.x;
  if constexpr (kEqDepth<C>) {
    const int g = nd.g, L = nd.L;
    if (L >= 2) {
      if (nd.first && m.IPYOUT == 0 && m.EQDEPTH(g, L) < TOL6) {
        if (m.LTYPE(L - 1) == m.LTYPE(L) || c.plain_depth(nd))
          m.EQDEPTH(g, L) = m.LTOP(L) - m.FREELEN(g) - m.HEADDEP(g);
        else
          c.call_eqdepth(nd);
      }
      nd.xe = (nd.d - m.LTOP(L)) + m.EQDEPTH(g, L);
    }
  }
}

// The node's curve derived anew into c: the pile width D (the cap width in the embedded-cap
// pass with the passive block; the cap's own curves, of the pseudo row without a pile
// property, take it from SECDIAM), the criterion's soil values
// (false: a lookup failed, status set), the curve depth, the curve constants, then the
// printed block in print mode (it shows the constants) and the layer's integral of the
// ultimate resistance.
template <class C>
inline bool derive_node(Model& m, C& c, PyNode& nd, int& status) {
  nd.D = nd.capw ? m.CAPWEFF : SECDIAM(m, nd.g, nd.t, m.DEPAX(nd.g, nd.n));
  if (!c.soil(nd, status)) return false;
  curve_depth(m, c, nd);
  c.constants(nd);
  c.pieces.nb = -1;
  if (nd.print) c.heading(nd);
  c.pusum(nd);
  return true;
}

// The number of points of the node's curve: one in an analysis; in print and plot modes the
// requested count (at most MAXPOPT, none when negative) or the criterion's default list,
// which it writes into ylist.
template <class C>
inline int point_count(const Model& m, const C& c, const PyNode& nd, double* ylist) {
  int np = 1, nlist = 0;
  if (!nd.analysis) {
    np = m.NPCUR > 0 ? std::min(m.NPCUR, MAXPOPT) : (m.NPCUR == 0 ? 17 : 0);
    if (m.NPCUR == 0) nlist = c.deflist(nd, ylist);
    if (m.NPCUR == 0) np = std::min(np, nlist);
  }
  return np;
}

// The deflection of point i of the node's curve: in an analysis the node's |y(n)|, taken
// relative to the soil's movement msm when the soil moves; in print and plot modes the
// requested deflection, or the default list's (ylist). The node arrays are read only in an
// analysis.
inline double point_deflection(const Model& m, const PyNode& nd, int i, const NodeArr& y,
                               double msm, const double* ylist) {
  double yv;
  if (nd.analysis) {
    yv = std::abs(y(nd.n));
    if (m.IPYOUT == 0 && m.NSMPT > 0) yv = std::abs(y(nd.n) - msm);
  } else if (m.NPCUR > 0) {
    yv = nd.plot ? m.PLTY(i) : m.POY(std::clamp(m.IPCUR, 1, MAXPYOUT), i);
  } else {
    yv = ylist[i - 1];
  }
  return yv;
}

// The node's curve at its points, by the criterion state `cur` (c's own, or a kept entry's):
// in an analysis the spring Es(n), the reaction p(n) against the pile's movement relative to
// the soil and, with soil movement, psm(n); in print and plot modes each point as printed
// (by c), (y x YMULT x yf, p x PMULT x pf), the unfactored pair in the embedded-cap pass.
template <class C>
inline void node_points(Model& m, C& c, C& cur, const PyNode& nd, const NodeArr& y, NodeArr& Es,
                        const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  const int n = nd.n;
  double ylist[MAXPOPT];
  const double msm =
      (nd.analysis && m.NSMPT > 0) ? std::sqrt(smy(n) * smy(n) + smz(n) * smz(n)) : 0.0;
  const int np = point_count(m, c, nd, ylist);
  for (int i = 1; i <= np; ++i) {
    const double yv = point_deflection(m, nd, i, y, msm, ylist);
    double pc = 0.0, es = 0.0;
    cur.resist(nd, yv, pc, es);
    const double pm = pc * nd.pmult;
    if (nd.capw) cur.cap_store(nd, yv, pc);
    Es(n) = es;
    if constexpr (C::kFalls) {
      if (nd.analysis && !nd.capw && py_most_out && yv >= py_linear_step(m) && cur.can_fall()) {
        const double s = y_stretch(nd.ymult, nd);
        double most = cur.most_below(s == 1.0 ? yv : yv / s) * nd.pmult;
        if (nd.modset) most *= nd.pf;
        (*py_most_out)(n) = most;
      }
    }
    if (nd.analysis) {
      if (m.IPYOUT == 0 && m.NSMPT > 0) psm(n) = es * msm;
      double r = y(n) <= msm ? pm : -pm;
      if (nd.modset) r *= nd.pf;
      p(n) = r;
    } else {
      double py = yv * nd.ymult, pp = pm;
      if (nd.modset) {
        py *= nd.yf;
        pp *= nd.pf;
      }
      if (nd.capw) {
        py = yv;
        pp = pc;
      }
      c.point_out(nd, i, yv, py, pp, pc, c.es0());
    }
  }
}

// The node loop of one layer of one row with criterion C, run by its routine R (the one its
// type names: a routine that runs another criterion's frame does not build). In up to two
// passes (the embedded-cap pass at the pile head, then every node of the layer), each node
// below the ground takes its curve from the kept constants or derives it, then evaluates it
// at its points. A call whose every node is kept replays the recorded steps instead.
template <class C, PyRoutine R>
void py_frame(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y, NodeArr& Es,
              const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  static_assert(same_routine<C::routine, R>,
                "a p-y routine runs the frame with another criterion than its own");
  static_assert(kEqDepthRuleGiven<C>,
                "a criterion's equivalent-depth rule and its row's (EqDepth) disagree");
  static_assert(std::is_trivially_copyable_v<C> && sizeof(C) <= PYKEEP_STATE &&
                alignof(C) <= 16);
  C c(m);
  PyNode nd = layer_node(m, t, L, g, rf);
  PyKept* const kept = (nd.analysis && !nd.plot && m.PYGEN != 0) ? tl_kept : nullptr;
  if (kept && kept->replaying) {
    py_replay<C>(m, *kept, L, rf, y, Es, smy, smz, psm, p);
    return;
  }
  KeptLayer<C> keep(m, kept, nd, c);
  const int n1 = m.NODE1(g, L), n2 = m.NODE2(g, L);
  const int last = last_node(m, t);
  const double captop = m.HEADDEP(g) - m.CAPTHK, capbot = m.HEADDEP(g);
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 1 && (m.ICAPOPT <= 0 || n1 != 1)) continue;
    nd.pass = pass;
    keep.own_state();
    c.begin_pass();
    const int nb = pass == 1 ? 1 : n1, ne = pass == 1 ? 1 : n2;
    for (int n = nb; n <= ne; ++n) {
      nd.n = n;
      nd.d = m.DEPN(g, n);
      if (!pass_treats(m, nd, captop <= nd.d && nd.d <= capbot)) continue;
      node_values<C>(m, nd, n1, n2, last, Es);
      if (nd.x < TOL6) {  // above the ground: no spring
        keep.record(pass, n, false);
        continue;
      }
      PyKeptNode* kn = nullptr;
      if (keep.find(m, nd, kn)) {
        keep.take(m, nd, *kn);
      } else {
        keep.own_state();
        if (!derive_node(m, c, nd, status)) return;
        if (kn) keep.store(m, nd, *kn);
      }
      node_points(m, c, *keep.cur, nd, y, Es, smy, smz, psm, p);
    }
  }
}

}  // namespace torva::pyf
