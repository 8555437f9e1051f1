#!/usr/bin/env python3
# Makes references.json, the expected values of tst_fitaccuracy, independently
# of the program: least-squares solutions, correlations and the natural spline
# in 60-digit arithmetic with mpmath 1.3.0 (Python 3.11), and
# LOWESS by a separate port of Cleveland's published routine in Python floats.
# Run:
#   python3 tests/curvefit/data/make_references.py > tests/curvefit/data/references.json
import json
import math
import mpmath as mp

mp.mp.dps = 60


def noise(seed, count, amplitude):
    """Deterministic uniform noise in [-amplitude, amplitude] (an LCG)."""
    out = []
    state = seed
    for _ in range(count):
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        out.append(amplitude * ((state >> 11) / float(1 << 53) * 2 - 1))
    return out


def lstsq(columns, y):
    """Exact least squares: normal equations solved in 60 digits."""
    k = len(columns)
    a = mp.matrix(k, k)
    r = mp.matrix(k, 1)
    for i in range(k):
        for j in range(k):
            a[i, j] = mp.fsum(mp.mpf(u) * mp.mpf(v) for u, v in zip(columns[i], columns[j]))
        r[i] = mp.fsum(mp.mpf(u) * mp.mpf(v) for u, v in zip(columns[i], y))
    s = mp.lu_solve(a, r)
    return [s[i] for i in range(k)]


def cor(a, b):
    n = len(a)
    ma = mp.fsum(a) / n
    mb = mp.fsum(b) / n
    sab = mp.fsum((u - ma) * (v - mb) for u, v in zip(a, b))
    saa = mp.fsum((u - ma) ** 2 for u in a)
    sbb = mp.fsum((v - mb) ** 2 for v in b)
    return sab / mp.sqrt(saa * sbb)


def f(v):
    return float(v)


out = {}

# A quadratic far from zero.
xs = [1e6 + i for i in range(50)]
e = noise(11, 50, 1.0)
ys = [3 + 0.5 * (x - 1e6) + 0.02 * (x - 1e6) ** 2 + d for x, d in zip(xs, e)]
b = lstsq([[1.0] * 50, xs, [mp.mpf(x) ** 2 for x in xs]], ys)
out["quadraticFar"] = {"x": xs, "y": ys, "coefficients": [f(v) for v in b]}

# Exponential, logarithmic and power fits on their transformed data.
xs = [0.5 * i for i in range(20)]
e = noise(23, 20, 0.05)
ys = [2 * math.exp(0.3 * x) * (1 + d) for x, d in zip(xs, e)]
b = lstsq([[1.0] * 20, xs], [mp.log(y) for y in ys])
a = mp.exp(b[0])
r = cor([mp.mpf(y) for y in ys], [a * mp.exp(b[1] * x) for x in xs])
out["exponential"] = {"x": xs, "y": ys, "coefficients": [f(a), f(b[1])], "r": f(r)}

xs = [1.0 + 1.7 * i for i in range(25)]
e = noise(37, 25, 0.3)
ys = [4 + 2.5 * math.log10(x) + d for x, d in zip(xs, e)]
b = lstsq([[1.0] * 25, [mp.log10(x) for x in xs]], ys)
r = cor([mp.mpf(y) for y in ys], [b[0] + b[1] * mp.log10(x) for x in xs])
out["logarithmic"] = {"x": xs, "y": ys, "coefficients": [f(b[0]), f(b[1])], "r": f(r)}

xs = [0.5 + 0.6 * i for i in range(25)]
e = noise(41, 25, 0.08)
ys = [3 * x ** 0.7 * (1 + d) for x, d in zip(xs, e)]
b = lstsq([[1.0] * 25, [mp.log(x) for x in xs]], [mp.log(y) for y in ys])
a = mp.exp(b[0])
r = cor([mp.mpf(y) for y in ys], [a * mp.mpf(x) ** b[1] for x in xs])
out["power"] = {"x": xs, "y": ys, "coefficients": [f(a), f(b[1])], "r": f(r)}

# A line far from zero: R from sums about the means.
xs = [float(i) for i in range(30)]
e = noise(53, 30, 2.0)
ys = [1e9 + 0.37 * x + d for x, d in zip(xs, e)]
b = lstsq([[1.0] * 30, xs], ys)
r = cor([mp.mpf(y) for y in ys], [b[0] + b[1] * x for x in xs])
out["lineFar"] = {"x": xs, "y": ys, "coefficients": [f(b[0]), f(b[1])], "r": f(r)}

# The natural cubic spline through scattered nodes, sampled on the grid the
# program uses: x1 + i * ((xn - x1) / (count - 1)) in double arithmetic.
nx = [0.0, 0.7, 1.1, 2.4, 3.0, 3.9, 5.2, 5.5, 6.8, 8.0, 9.1, 10.0]
ny = [1.0, 2.2, 1.7, -0.4, 0.3, 2.8, 1.9, 1.1, -1.3, 0.2, 0.9, 0.5]
n = len(nx)
X = [mp.mpf(v) for v in nx]
Y = [mp.mpf(v) for v in ny]
m = mp.matrix(n, n)
rhs = mp.matrix(n, 1)
m[0, 0] = 1
m[n - 1, n - 1] = 1
for i in range(1, n - 1):
    m[i, i - 1] = (X[i] - X[i - 1]) / 6
    m[i, i] = (X[i + 1] - X[i - 1]) / 3
    m[i, i + 1] = (X[i + 1] - X[i]) / 6
    rhs[i] = (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]) - (Y[i] - Y[i - 1]) / (X[i] - X[i - 1])
y2 = mp.lu_solve(m, rhs)
count = 57
step = (nx[-1] - nx[0]) / (count - 1)
grid = [nx[0] + i * step for i in range(count)]
values = []
for g in grid:
    t = mp.mpf(g)
    k = max(j for j in range(n - 1) if X[j] <= t) if t >= X[0] else 0
    h = X[k + 1] - X[k]
    aa = (X[k + 1] - t) / h
    bb = (t - X[k]) / h
    values.append(f(aa * Y[k] + bb * Y[k + 1] + ((aa ** 3 - aa) * y2[k] + (bb ** 3 - bb) * y2[k + 1]) * h * h / 6))
out["spline"] = {"x": nx, "y": ny, "count": count, "grid": grid, "values": values}


def clowess(x, y, frac, nsteps, delta, early_stop):
    """Cleveland's LOWESS (1979) in Python floats; early_stop stops when the
    median absolute residual vanishes against their mean."""
    n = len(x)
    ns = int(max(min(n, frac * n), 2))
    ys = [0.0] * n
    res = [0.0] * n
    rw = [1.0] * n

    def lowest(xs, nleft, nright, userw):
        rng = x[n - 1] - x[0]
        h = max(xs - x[nleft], x[nright] - xs)
        h9 = 0.999 * h
        h1 = 0.001 * h
        w = {}
        a = 0.0
        j = nleft
        while j < n:
            w[j] = 0.0
            r = abs(x[j] - xs)
            if r <= h9:
                w[j] = 1.0 if r <= h1 else (1 - (r / h) ** 3) ** 3
                if userw:
                    w[j] *= rw[j]
                a += w[j]
            elif x[j] > xs:
                break
            j += 1
        nrt = j - 1
        if a <= 0:
            return None
        for j in range(nleft, nrt + 1):
            w[j] /= a
        if h > 0:
            a = sum(w[j] * x[j] for j in range(nleft, nrt + 1))
            b = xs - a
            c = sum(w[j] * (x[j] - a) ** 2 for j in range(nleft, nrt + 1))
            if math.sqrt(c) > 0.001 * rng:
                b /= c
                for j in range(nleft, nrt + 1):
                    w[j] *= b * (x[j] - a) + 1
        return sum(w[j] * y[j] for j in range(nleft, nrt + 1))

    for it in range(nsteps + 1):
        nleft, nright, last, i = 0, ns - 1, -1, 0
        while True:
            while nright < n - 1 and x[i] - x[nleft] > x[nright + 1] - x[i]:
                nleft += 1
                nright += 1
            v = lowest(x[i], nleft, nright, it > 0)
            ys[i] = y[i] if v is None else v
            if last < i - 1:
                denom = x[i] - x[last]
                for j in range(last + 1, i):
                    alpha = (x[j] - x[last]) / denom
                    ys[j] = alpha * ys[i] + (1 - alpha) * ys[last]
            last = i
            cut = x[last] + delta
            i = last + 1
            while i < n:
                if x[i] > cut:
                    break
                if x[i] == x[last]:
                    ys[i] = ys[last]
                    last = i
                i += 1
            i = max(last + 1, i - 1)
            if last >= n - 1:
                break
        for k in range(n):
            res[k] = y[k] - ys[k]
        if it == nsteps:
            break
        ar = sorted(abs(v) for v in res)
        m1 = n // 2
        m2 = n - m1 - 1
        cmad = 3 * (ar[m1] + ar[m2])
        if early_stop and cmad < 1e-7 * (sum(ar) / n):
            break
        c9 = 0.999 * cmad
        c1 = 0.001 * cmad
        for k in range(n):
            r = abs(res[k])
            rw[k] = 1.0 if r <= c1 else (0.0 if r > c9 else (1 - (r / cmad) ** 2) ** 2)
    return ys


xs = [0.3 * i + 0.05 * math.sin(1.7 * i) for i in range(40)]
e = noise(67, 40, 0.25)
ys = [math.sin(x) + 0.1 * x + d for x, d in zip(xs, e)]
ys[9] += 3.0
ys[27] -= 2.5
delta = 0.01 * (xs[-1] - xs[0])
out["lowess"] = {"x": xs, "y": ys, "f": 0.666, "iterations": 2, "delta": 0.01,
                 "values": clowess(xs, ys, 0.666, 2, delta, True)}

# Residuals that vanish at most points: the early stop and the full passes
# part ways.
xs = [float(i) for i in range(30)]
ys = [0.0] * 30
ys[7] = 10.0
ys[12] = -8.0
stopped = clowess(xs, ys, 0.3, 2, 0.0, True)
full = clowess(xs, ys, 0.3, 2, 0.0, False)
assert stopped != full
out["lowessVanishing"] = {"x": xs, "y": ys, "f": 0.3, "iterations": 2, "delta": 0.0,
                          "values": full, "stoppedValues": stopped}

print(json.dumps(out, indent=1))
