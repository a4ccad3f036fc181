object DemoForm: TDemoForm
  Left = 120
  Top = 80
  BorderStyle = bsSingle
  Caption = 'Controls demo'
  ClientHeight = 240
  ClientWidth = 360
  Color = clBtnFace
  Position = poScreenCenter
  OnCreate = FormCreate
  object Header: TDemoPanel
    Left = 0
    Top = 0
    Width = 360
    Height = 48
    Align = alTop
    Caption = 'Hivemill controls'
    Color = 9325056
    Font.Color = clWhite
    Font.Height = -16
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
    object Clock: TDemoLabel
      Left = 250
      Top = 16
      Width = 100
      Height = 18
      Anchors = [akTop, akRight]
      Caption = 'Ticks: 0'
    end
  end
  object Body: TDemoPanel
    Left = 12
    Top = 60
    Width = 336
    Height = 120
    Anchors = [akLeft, akTop, akRight, akBottom]
    Color = clWindow
    ParentColor = False
    object Message: TDemoLabel
      Left = 12
      Top = 12
      Width = 300
      Height = 18
      Caption = 'Press the button or wait for the timer.'
    end
    object Bar: TDemoLabel
      Left = 12
      Top = 60
      Width = 0
      Height = 24
      Color = 3381759
      ParentColor = False
      Opaque = True
    end
  end
  object Button: TDemoButton
    Left = 248
    Top = 196
    Width = 100
    Height = 30
    Anchors = [akRight, akBottom]
    Caption = 'Reset'
    Hint = 'Starts the count again'
    ShowHint = True
    TabOrder = 0
    TabStop = True
    OnClick = ButtonClick
  end
end
