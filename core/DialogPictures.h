#pragma once
// The pictures of the common dialogs, drawn here rather than loaded, so
// they are sharp at any size: the message box's "i", the confirmation's
// question mark, the small document mark, and the OK / cancel marks.

#include <QIcon>
#include <QPixmap>

namespace dialogpictures {

QPixmap Information(int size);
QPixmap Question(int size);
QPixmap Document(int size);
QPixmap Ok(int size);
QPixmap Cancel(int size);

}  // namespace dialogpictures
