#!/usr/bin/python3
# Makes references.json, the expected values of the statistics tests, with
# SciPy 1.10 and NumPy from Debian 12 (python3-scipy). Run:
#   /usr/bin/python3 tests/statistics/data/make_references.py > tests/statistics/data/references.json
# Data: R's documented example data sets (sleep, PlantGrowth, the Friedman
# RoundingTimes example and the Wilcoxon depression and permeability examples
# of R's help pages); the two-way and repeated designs are small constructed
# sets, analysed here from their cell means, independently of the program.
import json
import numpy as np
import scipy.stats as st
from scipy import integrate

sleep1 = [0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0]
sleep2 = [1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4]
ctrl = [4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14]
trt1 = [4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69]
trt2 = [6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26]
depx = [1.83, 0.50, 1.62, 2.48, 1.68, 1.88, 1.55, 3.06, 1.30]
depy = [0.878, 0.647, 0.598, 2.05, 1.06, 1.29, 1.06, 3.14, 1.29]
permx = [0.80, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46]
permy = [1.15, 0.88, 0.90, 0.74, 1.21]
rounding = [[5.40, 5.50, 5.55], [5.85, 5.70, 5.75], [5.20, 5.60, 5.50], [5.55, 5.50, 5.40],
            [5.90, 5.85, 5.70], [5.45, 5.55, 5.60], [5.40, 5.40, 5.35], [5.45, 5.50, 5.35],
            [5.25, 5.15, 5.00], [5.85, 5.80, 5.70], [5.25, 5.20, 5.10], [5.65, 5.55, 5.45],
            [5.60, 5.35, 5.45], [5.05, 5.00, 4.95], [5.50, 5.50, 5.40], [5.45, 5.55, 5.50],
            [5.55, 5.55, 5.35], [5.45, 5.50, 5.55], [5.50, 5.45, 5.25], [5.65, 5.60, 5.40],
            [5.70, 5.65, 5.55], [6.30, 6.30, 6.25]]
out = {"data": {"sleep1": sleep1, "sleep2": sleep2, "ctrl": ctrl, "trt1": trt1, "trt2": trt2,
                "depx": depx, "depy": depy, "permx": permx, "permy": permy,
                "rounding": rounding}}


def oneway(groups):
    allv = np.concatenate([np.array(g) for g in groups])
    grand = allv.mean()
    ssa = sum(len(g) * (np.mean(g) - grand) ** 2 for g in groups)
    sse = sum(((np.array(g) - np.mean(g)) ** 2).sum() for g in groups)
    dfa, dfe = len(groups) - 1, len(allv) - len(groups)
    f = (ssa / dfa) / (sse / dfe)
    res = st.f_oneway(*groups)
    return {"dfA": dfa, "ssA": ssa, "dfE": dfe, "ssE": sse, "F": float(res.statistic),
            "P": float(res.pvalue), "ssT": float(((allv - grand) ** 2).sum()), "Fcheck": f}


out["oneway"] = oneway([ctrl, trt1, trt2])
unbalanced = [ctrl, trt1[:7], trt2[:5]]
out["data"]["unbalanced"] = unbalanced
out["oneway_unbalanced"] = oneway(unbalanced)

# Repeated one-way: subjects are rows of the RoundingTimes matrix (3 treatments).
m = np.array(rounding)
n, k = m.shape
g = m.mean()
ssa = n * ((m.mean(axis=0) - g) ** 2).sum()
sss = k * ((m.mean(axis=1) - g) ** 2).sum()
sst = ((m - g) ** 2).sum()
sse = sst - ssa - sss
dfa, dfs, dfe = k - 1, n - 1, (n - 1) * (k - 1)
out["oneway_repeated"] = {"ssA": ssa, "ssS": sss, "ssE": sse, "dfA": dfa, "dfS": dfs, "dfE": dfe,
                          "FA": (ssa / dfa) / (sse / dfe), "PA": st.f.sf((ssa / dfa) / (sse / dfe), dfa, dfe),
                          "FS": (sss / dfs) / (sse / dfe), "PS": st.f.sf((sss / dfs) / (sse / dfe), dfs, dfe)}

# Two-way with replication: factor A 2 levels, factor B 3 levels, 3 values per cell.
tw = {("a1", 1): [12.0, 14.5, 13.1], ("a1", 2): [15.2, 16.8, 15.9], ("a1", 3): [11.0, 12.2, 10.4],
      ("a2", 1): [18.3, 17.1, 19.4], ("a2", 2): [16.0, 17.7, 15.1], ("a2", 3): [14.9, 13.2, 15.5]}
out["data"]["twoway"] = [[a, b, v] for (a, b), vs in tw.items() for v in vs]
A = ["a1", "a2"]; B = [1, 2, 3]; r = 3
x = np.array([[tw[(a, b)] for b in B] for a in A])  # a x b x r
g = x.mean(); ma = x.mean(axis=(1, 2)); mb = x.mean(axis=(0, 2)); mc = x.mean(axis=2)
ssa = len(B) * r * ((ma - g) ** 2).sum(); ssb = len(A) * r * ((mb - g) ** 2).sum()
ssab = r * ((mc - ma[:, None] - mb[None, :] + g) ** 2).sum()
sse = ((x - mc[:, :, None]) ** 2).sum()
dfa, dfb, dfab, dfe = 1, 2, 2, (r - 1) * 6
mse = sse / dfe
out["twoway_replicated"] = {"ssA": ssa, "ssB": ssb, "ssAB": ssab, "ssE": sse, "dfA": dfa, "dfB": dfb,
                            "dfAB": dfab, "dfE": dfe,
                            "PA": st.f.sf(ssa / dfa / mse, dfa, dfe), "PB": st.f.sf(ssb / dfb / mse, dfb, dfe),
                            "PAB": st.f.sf(ssab / dfab / mse, dfab, dfe)}
# Repeated on B: the same numbers, value k of each cell of a level of A is subject (a, k).
s = x.mean(axis=1)  # a x r subject means
sss = len(B) * ((s - ma[:, None]) ** 2).sum(); dfs = (r - 1) * len(A)
sser = ((x - mc[:, :, None] - s[:, None, :] + ma[:, None, None]) ** 2).sum(); dfer = (r - 1) * len(A) * (len(B) - 1)
out["twoway_repeated"] = {"ssS": sss, "dfS": dfs, "ssE": sser, "dfE": dfer,
                          "PA": st.f.sf((ssa / dfa) / (sss / dfs), dfa, dfs),
                          "PB": st.f.sf((ssb / dfb) / (sser / dfer), dfb, dfer),
                          "PAB": st.f.sf((ssab / dfab) / (sser / dfer), dfab, dfer)}

kw = st.kruskal(ctrl, trt1, trt2)
out["kruskal"] = {"H": float(kw.statistic), "P": float(kw.pvalue)}
fr = st.friedmanchisquare(*[list(c) for c in m.T])
q = float(fr.statistic)
ff = (n - 1) * q / (n * (k - 1) - q)
out["friedman"] = {"Q": q, "P": float(fr.pvalue), "W": q / (n * (k - 1)), "F": ff,
                   "PF": float(st.f.sf(ff, k - 1, (n - 1) * (k - 1)))}

# Post tests on PlantGrowth: the error term of the one-way analysis.
groups = {"ctrl": ctrl, "trt1": trt1, "trt2": trt2}
names = list(groups)
means = {nm: np.mean(v) for nm, v in groups.items()}
mse = out["oneway"]["ssE"] / 27; nu = 27; nn = 10
se = np.sqrt(2 * mse / nn)
post = {}
th = st.tukey_hsd(ctrl, trt1, trt2)
for i, a in enumerate(names):
    for j, b in enumerate(names):
        if i == j:
            continue
        d = means[a] - means[b]
        t = abs(d) / se
        post[a + "|" + b] = {
            "tukey": float(th.pvalue[i, j]),
            "snk3": float(st.studentized_range.sf(np.sqrt(2) * t, 3, nu)),
            "snk2": float(st.studentized_range.sf(np.sqrt(2) * t, 2, nu)),
            "bonferroni": min(1.0, float(2 * st.t.sf(t, nu) * 3)),
            "unadjusted": float(2 * st.t.sf(t, nu)),
            "scheffe": float(st.f.sf(d * d / (2 * se * se), 2, nu)),
        }
out["post"] = post
out["post_crit"] = {"tukey": float(st.studentized_range.ppf(0.95, 3, nu)) * se / np.sqrt(2),
                    "bonferroni": float(st.t.ppf(1 - 0.05 / 6, nu)) * se,
                    "scheffe": se * np.sqrt(2 * st.f.ppf(0.95, 2, nu))}


def dunnett_cdf(q, m, nu):
    # P(max |T_i| <= q), i = 1..m, equally correlated (rho = 1/2) Student t
    # variables with nu degrees of freedom, by nested quadrature.
    rho = 0.5
    def inner(c):
        f = lambda z: st.norm.pdf(z) * (st.norm.cdf((c - np.sqrt(rho) * z) / np.sqrt(1 - rho)) -
                                        st.norm.cdf((-c - np.sqrt(rho) * z) / np.sqrt(1 - rho))) ** m
        return integrate.quad(f, -9, 9, epsabs=1e-12, epsrel=1e-12)[0]
    dens = lambda s: st.chi.pdf(s * np.sqrt(nu), nu) * np.sqrt(nu)
    return integrate.quad(lambda s: dens(s) * inner(q * s), 0, 5, epsabs=1e-12, epsrel=1e-12, limit=200)[0]


dun = {}
for b in ["trt1", "trt2"]:
    t = abs(means["ctrl"] - means[b]) / se
    dun[b] = 1 - dunnett_cdf(t, 2, nu)
out["dunnett_ctrl"] = dun

tt = {}
r1 = st.ttest_ind(sleep1, sleep2, equal_var=True)
r2 = st.ttest_ind(sleep1, sleep2, equal_var=False)
r3 = st.ttest_rel(sleep1, sleep2)
r4 = st.ttest_1samp(sleep1, 0.0)
v1, v2 = np.var(sleep1, ddof=1), np.var(sleep2, ddof=1)
fratio = max(v1, v2) / min(v1, v2)
pc = st.pearsonr(sleep1, sleep2)
s1, s2 = v1 / 10, v2 / 10
welch_df = (s1 + s2) ** 2 / (s1 ** 2 / 9 + s2 ** 2 / 9)
out["ttests"] = {"pooled_t": float(r1.statistic), "pooled_p": float(r1.pvalue),
                 "welch_t": float(r2.statistic), "welch_p": float(r2.pvalue), "welch_df": welch_df,
                 "paired_t": float(r3.statistic), "paired_p": float(r3.pvalue),
                 "single_t": float(r4.statistic), "single_p": float(r4.pvalue),
                 "F": fratio, "F_p": float(2 * st.f.sf(fratio, 9, 9)),
                 "r": float(pc[0]), "r_p": float(pc[1])}

w = {}
e = st.wilcoxon(depx, depy, mode="exact")
w["paired_exact"] = {"V": float(e.statistic), "P": float(e.pvalue)}
a = st.wilcoxon(sleep1, sleep2, zero_method="wilcox", correction=True, mode="approx")
w["paired_approx_P"] = float(a.pvalue)
# Rounded so that differences equal in decimal (0.9 and -0.9) tie, as they do
# under the program's relative tolerance.
a1 = st.wilcoxon(np.round(np.array(sleep2) - 1.0, 12), zero_method="wilcox", correction=True, mode="approx")
w["single_approx_P"] = float(a1.pvalue)
u = st.mannwhitneyu(permx, permy, method="exact", alternative="two-sided")
w["ranksum_exact"] = {"U1": float(u.statistic), "P": float(u.pvalue)}
ua = st.mannwhitneyu(sleep1, sleep2, method="asymptotic", use_continuity=True, alternative="two-sided")
w["ranksum_approx"] = {"U1": float(ua.statistic), "P": float(ua.pvalue)}
out["wilcoxon"] = w


def fl(o):
    if isinstance(o, dict):
        return {k: fl(v) for k, v in o.items()}
    if isinstance(o, (list, tuple)):
        return [fl(v) for v in o]
    if isinstance(o, (np.floating, np.integer)):
        return o.item()
    return o


print(json.dumps(fl(out), indent=1, sort_keys=True))
