// Precompiled headers: the Qt headers nearly every unit includes.
#pragma once
#ifdef __cplusplus
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#endif
