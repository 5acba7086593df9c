// Accessibility of VelmorWidget: a read-only value (current, minimum,
// maximum) named by the widget's accessible name or its unit caption.
#pragma once

// Makes Qt ask for our interface for every VelmorWidget; safe to call often.
void InstallVelmorAccessibleFactory();
