#!/usr/bin/env python3
# pandas.read_csv beside bench_textimport's BM_NumericCsvImport: the same
# 1,000,000 x 5 plain-number rows (written once to the path given, default
# /tmp/numeric.csv), read three times, CPU and wall time of each. Needs
# Debian's python3-pandas (run it with /usr/bin/python3); not part of CI.
import math
import os
import sys
import time

import pandas as pd

path = sys.argv[1] if len(sys.argv) > 1 else '/tmp/numeric.csv'
if not os.path.exists(path):
    with open(path, 'w') as f:
        for r in range(1000000):
            f.write('%d,%.6g,%.17g,%.3f,%.8e\n' % (r, r * 0.001 + 0.5, math.sin(r * 1e-3) * 100.0,
                                                 -(r % 1000) / 8.0, r * 1.5e-9))
print('file MB', os.path.getsize(path) / 1e6)
for _ in range(3):
    cpu, wall = time.process_time(), time.perf_counter()
    frame = pd.read_csv(path, header=None)
    print('pandas.read_csv %.0f ms CPU, %.0f ms wall' % ((time.process_time() - cpu) * 1000,
                                                         (time.perf_counter() - wall) * 1000))
print('pandas', pd.__version__)
