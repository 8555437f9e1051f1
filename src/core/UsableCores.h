#pragma once

// The cores this process may run on: its affinity where the system tells
// it (taskset, a container's limit), else the machine's count; at least 1.
int UsableCores();
