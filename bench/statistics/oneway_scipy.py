#!/usr/bin/python3
# The peer of OneWayColumns: scipy.stats.f_oneway on three groups of 333,333
# normal values (means 0, 0.01, 0.02), median of timed runs, in ms.
import time

import numpy as np
from scipy import stats

rng = np.random.default_rng(11)
groups = [rng.normal(0, 1, 333333) + c * 0.01 for c in range(3)]
stats.f_oneway(*groups)
times = []
for _ in range(30):
    start = time.process_time()
    stats.f_oneway(*groups)
    times.append((time.process_time() - start) * 1000)
times.sort()
print(f"scipy.stats.f_oneway, 3 x 333,333: {times[len(times) // 2]:.2f} ms CPU (median of 30)")
