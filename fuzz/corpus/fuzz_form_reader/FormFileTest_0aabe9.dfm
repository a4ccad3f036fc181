object SampleForm: TSampleForm
  Left = 40
  Top = 30
  Caption = 'Sample'
  ClientHeight = 150
  ClientWidth = 250
  Color = clYellow
  OnCreate = FormCreate
  OnShow = FormShow
  object Bar: TSolidWindow
    Left = 0
    Top = 0
    Width = 100
    Height = 40
    Align = alTop
    TabOrder = 0
    object Dot: TSolidGraphic
      Left = 5
      Top = 6
      Width = 20
      Height = 20
      Hint = 'A dot'
      OnClick = DotClick
      OnMouseDown = DotMouseDown
    end
  end
  object Body: TSolidWindow
    Left = 0
    Top = 0
    Width = 10
    Height = 10
    Align = alClient
    TabOrder = 1
  end
end
