#pragma once

// A timer that fires once per start; starting it again while it runs restarts it, so
// calls made in a burst end in one firing.

class QObject;
class QTimer;

// name: the object name, for lookups in tests; null leaves it unnamed.
QTimer *MakeOneShotTimer(QObject *parent, int ms, const char *name = nullptr);
