#include "data/grid/DataTableButtons.h"

#include "core/Accessors.h"
#include "resources/MPIcons.h"
#include "resources/MiscStrings.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

QIcon iconById(int id)
{
    return GetMPIcon(MPIcons::IconId(id));
}

} // namespace

void IconOnlyButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The label alone: no panel, no frame, the icon centred as the style
    // places it, shifted as the style shifts a pressed one. The style asks
    // the icon for a picture no bigger than the button, so on a bar thinner
    // than the image (a 15-pixel split image on a 14-pixel scroll bar) the
    // image would come scaled down to a blur: it is drawn at its own size
    // instead, its edge cut by the button.
    const QSize image = option.icon.actualSize(option.iconSize);
    const QSize room = option.rect.size().expandedTo(image);
    option.rect = QRect(option.rect.topLeft() + QPoint((option.rect.width() - room.width()) / 2,
                                                       (option.rect.height() - room.height()) / 2),
                        room);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

HeaderExpandButton::HeaderExpandButton(QWidget *parent) : QToolButton(parent)
{
    setHeaderButtonIcon(false, false);
    connect(this, &QToolButton::clicked, this, &HeaderExpandButton::toggleHeaderExpansion);
    setToolTip(GetMiscString(MiscStrings::Misc92));
    setFocusPolicy(Qt::NoFocus);
}

HeaderExpandButton::~HeaderExpandButton() = default;

QSize HeaderExpandButton::sizeHint() const
{
    return expanded ? QSize(15, 46) : QSize(15, 28);
}

void HeaderExpandButton::toggleHeaderExpansion()
{
    emit headerExpandButtonToggled(!expanded);
}

void HeaderExpandButton::setHeaderButtonValue(bool value)
{
    if (value == expanded)
        return;
    expanded = value;
    setHeaderButtonIcon(false, false);
    updateGeometry();
}

void HeaderExpandButton::setHeaderButtonIcon(bool isPressed, bool isDisabled)
{
    // Collapse icons 35-37 while expanded, expand icons 32-34 otherwise.
    const int base = expanded ? MPIcons::CollapseHeader : MPIcons::ExpandHeader;
    setIcon(iconById(base + (isPressed ? 1 : (isDisabled ? 2 : 0))));
    setIconSize(expanded ? QSize(15, 46) : QSize(15, 28));
}

HSplitButton::HSplitButton(QWidget *parent) : IconOnlyButton(parent)
{
    setIcon(iconById(45));
    connect(this, &QToolButton::clicked, this, &HSplitButton::splitButtonClicked);
    setToolTip(GetMiscString(MiscStrings::Misc77));
    setFocusPolicy(Qt::NoFocus);
}

HSplitButton::~HSplitButton() = default;

VSplitButton::VSplitButton(QWidget *parent) : IconOnlyButton(parent)
{
    setIcon(iconById(44));
    connect(this, &QToolButton::clicked, this, &VSplitButton::splitButtonClicked);
    setToolTip(GetMiscString(MiscStrings::Misc77));
    setFocusPolicy(Qt::NoFocus);
}

VSplitButton::~VSplitButton() = default;

QPixmap HomeButton::getImage(bool pressed) const
{
    if (expanded)
        return iconById(pressed ? 42 : 41).pixmap(QSize(48, 46), QIcon::Normal, QIcon::Off);
    return iconById(pressed ? 39 : MPIcons::HomeNormal).pixmap(QSize(48, 28), QIcon::Normal, QIcon::Off);
}

void HomeButton::installOn(QAbstractButton *cornerButton)
{
    auto *box = new QHBoxLayout(cornerButton);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(cornerButton);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(getImage(false));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(image);
    label = image;
}

void HomeButton::setHomeButtonPressed()
{
    if (label)
        label->setPixmap(getImage(true));
}

void HomeButton::setHomeButtonNormal()
{
    if (label)
        label->setPixmap(getImage(false));
    emit HomeButtonPressed();
}

void HomeButton::setHeaderExpansionValue(bool value)
{
    if (value == expanded)
        return;
    expanded = value;
    // Only the picture follows the headers; expanding them is no trip home.
    if (label)
        label->setPixmap(getImage(false));
}
