#pragma once
// The program's icon, drawn rather than shipped as a file.

#include <QIcon>

namespace vortan {

QIcon MakeAppIcon();

} // namespace vortan
