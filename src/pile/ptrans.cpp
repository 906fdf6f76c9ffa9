// The transformations of a 3-D pile row between the cap origin, its head and its local axes.
#include "pile/ptrans.h"

#include <cmath>

namespace torva {

void RIGIDMAP(double x, double y, double z, Mat6& G) {
  G.fill(0.0);
  for (int i = 1; i <= 6; ++i) G(i, i) = 1.0;
  // The translation picks up the cap rotation times the lever arm r = (x, y, z).
  G(1, 5) = z;
  G(1, 6) = -y;
  G(2, 4) = -z;
  G(2, 6) = x;
  G(3, 4) = y;
  G(3, 5) = -x;
}

void PTRANS(const Model& m, int g, Mat6& Ht, Mat6& H, Mat6& Qt, Mat6& Q) {
  Ht.fill(0.0);
  Qt.fill(0.0);
  Q.fill(0.0);

  RIGIDMAP(m.CORX(g), m.CORY(g), m.CORZ(g), H);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) Ht(i, j) = H(j, i);

  const double sa = std::sin(m.ALPHA(g)), ca = std::cos(m.ALPHA(g));
  const double sb = std::sin(m.BETA(g)), cb = std::cos(m.BETA(g));
  const double st = std::sin(m.THETA(g)), ct = std::cos(m.THETA(g));
  // Rows of R: the local axes x (pile axis), y and z in global components; y and z are
  // the section axes at THETA = 0 turned by THETA about the pile axis.
  const double R[3][3] = {
      {sb, ca * cb, sa * cb},
      {-cb * ct, ca * sb * ct - sa * st, sa * sb * ct + ca * st},
      {cb * st, -(ca * sb * st + sa * ct), ca * ct - sa * sb * st},
  };
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      Q(i, j) = R[i - 1][j - 1];
      Q(i + 3, j + 3) = R[i - 1][j - 1];
    }
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) Qt(i, j) = Q(j, i);
}

}  // namespace torva
