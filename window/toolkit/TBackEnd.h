// The back end on the include path (qt/, dom/ or the archetypes of
// contract/) named as one struct and checked against the contract: whichever
// build includes this proves its back end offers everything TContract.h asks.
#pragma once

#include "TContract.h"

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TNotifyEvent.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TRadioButton.h"
#include "TScrollBar.h"
#include "TShape.h"
#include "TTone.h"

#include <vector>

namespace toolkit {

struct TBackEnd {
    using Object = TObject;
    using Widget = TWidget;
    using Notify = TNotifyEvent;
    using Picture = TPicture;
    using Form = toolkit::TForm;
    using Panel = TPanel;
    using Label = TLabel;
    using Edit = TEdit;
    using Button = TButton;
    using RadioButton = TRadioButton;
    using ScrollBar = TScrollBar;
    using ProgressBar = TProgressBar;
    using Shape = TShape;
    using Image = TImage;
    using PaintBox = TPaintBox;
    using Tone = TTone;
    static void SetTabOrder(const std::vector<TWidget*>& order) { toolkit::SetTabOrder(order); }
};

// One by one, so that a failure names the type.
static_assert(contract::Basics<TBackEnd>);
static_assert(contract::Form<TForm, TBackEnd>);
static_assert(contract::Panel<TPanel, TBackEnd>);
static_assert(contract::Label<TLabel, TBackEnd>);
static_assert(contract::Edit<TEdit, TBackEnd>);
static_assert(contract::Button<TButton, TBackEnd>);
static_assert(contract::RadioButton<TRadioButton, TBackEnd>);
static_assert(contract::ScrollBar<TScrollBar, TBackEnd>);
static_assert(contract::ProgressBar<TProgressBar, TBackEnd>);
static_assert(contract::Shape<TShape, TBackEnd>);
static_assert(contract::Image<TImage, TBackEnd>);
static_assert(contract::PaintBox<TPaintBox, TBackEnd>);
static_assert(contract::Tone<TTone>);
static_assert(contract::BackEnd<TBackEnd>);

}  // namespace toolkit
