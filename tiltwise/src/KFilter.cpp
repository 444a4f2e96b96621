/*
 * Runs one predict-and-update step per Filter call on CSZMatrix values. SetMatrixOrder must come
 * first: it fixes n states and m measurements and allocates every matrix. SetSystemMatrix,
 * SetNoise, SetInitialData and SetInitialVariance then each check shapes against n and m and
 * change nothing on a mismatch. Filter keeps the updated state x and covariance P for the next
 * call.
 */
#include "tiltwise/KFilter.h"

namespace {
bool Shape(const CSZMatrix& a, int rows, int cols) {
  return static_cast<int>(a.GetRow()) == rows && static_cast<int>(a.GetCol()) == cols;
}
}  // namespace

void CKFilter::SetMatrixOrder(int order, int measurements) {
  n = order;
  m = measurements;
  if (n <= 0 || m <= 0) return;
  unsigned int un = static_cast<unsigned int>(n), um = static_cast<unsigned int>(m);
  A.Alloc(un, un);
  B.Alloc(un, un);
  H.Alloc(um, un);
  D.Alloc(um, un);
  G.Alloc(un, um);
  R.Alloc(um, um);
  // Q is m×m because it enters the prediction through G, which is n×m.
  Q.Alloc(um, um);
  x.Alloc(un, 1);
  P.Alloc(un, un);
}

// A and B must be n×n, G n×m, and H and D m×n. Any mismatch returns 0 before anything is assigned.
int CKFilter::SetSystemMatrix(CSZMatrix a, CSZMatrix b, CSZMatrix g, CSZMatrix h, CSZMatrix d) {
  if (a.GetRow() != a.GetCol()) return 0;
  if (b.GetRow() != b.GetCol()) return 0;
  if (static_cast<int>(g.GetRow()) != n) return 0;
  if (static_cast<int>(g.GetCol()) != m) return 0;
  if (a.GetRow() != b.GetRow()) return 0;
  if (static_cast<int>(a.GetRow()) != n) return 0;
  if (static_cast<int>(h.GetRow()) != m) return 0;
  if (static_cast<int>(d.GetRow()) != m) return 0;
  if (static_cast<int>(h.GetCol()) != n) return 0;
  if (static_cast<int>(d.GetCol()) != n) return 0;
  A = a;
  B = b;
  G = g;
  H = h;
  D = d;
  return 1;
}

int CKFilter::SetInitialData(CSZMatrix x0, CSZMatrix P0) {
  if (!Shape(x0, n, 1) || !Shape(P0, n, n)) return 0;
  x = x0;
  P = P0;
  return 1;
}

int CKFilter::SetInitialVariance(CSZMatrix v) {
  if (!Shape(v, n, 1)) return 0;
  CSZMatrix p(static_cast<unsigned int>(n), static_cast<unsigned int>(n));
  p.Zeros();
  // Builds P as a diagonal matrix with variance i of v at (i, i).
  for (int i = 0; i < n; ++i) p.SetData(static_cast<unsigned int>(i), static_cast<unsigned int>(i), v.GetData(i));
  P = p;
  return 1;
}

int CKFilter::SetNoise(CSZMatrix r, CSZMatrix q) {
  if (!Shape(r, m, m) || !Shape(q, m, m)) return 0;
  R = r;
  Q = q;
  return 1;
}

// Computes P- = A·P·A' + G·Q·G', S = H·P-·H' + R, K = P-·H'·S⁻¹ and P+ = (I - K·H)·P-. For the
// state, x- = A·x + B·u and x+ = x- + K·(z - D·u - H·x-). Example with all scalars 1, Q = 0 and R
// = 1: P- = 1, S = 2, K = 0.5, so z = 2 gives x = 1 and P = 0.5. The third argument is unused.
CSZMatrix CKFilter::Filter(CSZMatrix z, CSZMatrix u, int) {
  // On bad shapes, z comes back unchanged and the state is not touched.
  if (!Shape(z, m, 1) || !Shape(u, n, 1)) {
    MessageBox(nullptr, _T("Filter Failure!"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return z;
  }
  CSZMatrix At = A.MatTran();
  CSZMatrix Gt = G.MatTran();
  CSZMatrix Ht = H.MatTran();
  CSZMatrix AP = A * P;
  CSZMatrix GQ = G * Q;
  CSZMatrix Pminus = (AP * At) + (GQ * Gt);
  CSZMatrix HP = H * Pminus;
  CSZMatrix S = (HP * Ht) + R;
  CSZMatrix Sinv = S.MatInv();
  if (Sinv.IsEmpty()) {
    // An innovation covariance that cannot be inverted gives no update:
    // the state stays as it was.
    MessageBox(nullptr, _T("Filter Failure!"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return x;
  }
  CSZMatrix PHt = Pminus * Ht;
  CSZMatrix K = PHt * Sinv;
  CSZMatrix I(static_cast<unsigned int>(n), static_cast<unsigned int>(n));
  I.Zeros();
  I.Diagonal(1.0);
  CSZMatrix KH = K * H;
  CSZMatrix Pplus = (I - KH) * Pminus;
  CSZMatrix Ax = A * x;
  CSZMatrix Bu = B * u;
  CSZMatrix xminus = Ax + Bu;
  CSZMatrix Du = D * u;
  CSZMatrix Hx = H * xminus;
  CSZMatrix innovation = (z - Du) - Hx;
  CSZMatrix xplus = xminus + (K * innovation);
  x = xplus;
  P = Pplus;
  return xplus;
}
