#pragma once

#include <QString>

// "MP3 Files|*.MP3;*.WAV" in the design's form -> "MP3 Files (*.MP3 *.WAV)" for Qt.
QString toQtNameFilter(const QString& designFilter);
