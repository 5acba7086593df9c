// Accessibility of VelmorWidget: a value (current, minimum, maximum, step)
// named by the widget's accessible name or its unit caption; a progress bar
// while read-only, a dial the user may set otherwise.
#pragma once

// Makes Qt ask for our interface for every VelmorWidget; safe to call often.
void InstallVelmorAccessibleFactory();
