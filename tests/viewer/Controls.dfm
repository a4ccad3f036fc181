object SomeProgramsForm: TSomeProgramsForm
  Left = 0
  Top = 0
  Caption = 'Controls'
  ClientHeight = 120
  ClientWidth = 240
  Color = clWindow
  OnCreate = FormCreate
  object Box: TPanel
    Left = 8
    Top = 8
    Width = 120
    Height = 60
    Caption = 'A panel'
    Color = clSkyBlue
    TabOrder = 0
  end
  object Hello: TLabel
    Left = 140
    Top = 12
    Caption = 'Hello'
  end
  object Press: TButton
    Left = 140
    Top = 40
    Width = 90
    Height = 28
    Caption = 'Press'
    TabOrder = 1
    OnClick = PressClick
  end
end
