#pragma once
// Reads the target's flash into the image.

#include "programming/ui/CompareForm.h"

namespace vortan {

class TFReadAvr : public CompareForm {
    Q_OBJECT

  public:
    TFReadAvr(AppState& State, QWidget* Parent = nullptr);

  protected:
    void Start(AvrJob& J, Progress& P) override;
};

} // namespace vortan
